#pragma once
// A two-state lamp: a lit and an unlit picture, exactly one of them shown. Off from its first frame.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class ItemBulb : public Component {
public:
    Ref<SceneObject> GO_On;
    Ref<SceneObject> GO_Off;

    void OnFirstFrame() override;
    void On();
    void Off();

private:
    void Show(bool on);
};

}  // namespace ecto
