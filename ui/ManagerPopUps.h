#pragma once
// Holds the OK pop-up's template (an object with a Template component, copied with
// Engine::Clone).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ecto {

class SceneObject;

class ManagerPopUps : public Component {
public:
    static ManagerPopUps* Instance();

    Ref<SceneObject> templatePopUpOk;

    void OnCreate() override;
};

}  // namespace ecto
