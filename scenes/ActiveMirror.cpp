/*
 * Copies a source object's active state onto its targets.
 */
#include "scenes/ActiveMirror.h"

namespace ecto {

void ActiveMirror::Mirror() {
    // An empty source counts as hidden.
    const bool shown = source && source->ActiveSelf();
    for (auto& t : targets)
        if (SceneObject* o = t.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace ecto
