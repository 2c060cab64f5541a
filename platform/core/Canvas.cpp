/*
 * Makes the canvas's object a rectangle if needed and gives it reference size.
 */
#include "platform/core/Canvas.h"

#include "platform/core/SceneObject.h"

namespace ecto {

void Canvas::OnCreate() {
    Transform& t = Object().transform;
    if (!t.IsRect()) t.MakeRect({});
    t.SetRootSize({kReferenceWidth, kReferenceHeight});
}

}  // namespace ecto
