#pragma once
// Scene dressing: keeps a few objects shown exactly while a source object is shown. The EMF
// scene uses it so that the aura display lights together with the aura button's glow (or the
// other way round), whichever of the two the meter model switches.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace ecto {

class ActiveMirror : public Component {
public:
    Ref<SceneObject> source;
    std::vector<Ref<SceneObject>> targets;

    void OnFirstFrame() override { Mirror(); }
    void OnFrame() override { Mirror(); }

private:
    void Mirror();
};

}  // namespace ecto
