/*
 * Sizes the canvas's root rectangle, at creation and, for fitsSafeArea, every frame.
 */
#include "platform/core/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace ecto {

void Canvas::OnCreate() {
    Transform& t = Object().transform;
    if (!t.IsRect()) t.MakeRect({});
    t.SetRootSize({kReferenceWidth, kReferenceHeight});
}

void Canvas::OnFrame() {
    if (!fitsSafeArea) return;
    const Screen& s = GetEngine().GetScreen();
    // Pixels become layout units: 900 at 1.5 per unit give 600.
    Object().transform.SetRootSize({s.SafeW() / s.PixelsPerUnit(), s.SafeH() / s.PixelsPerUnit()});
}

}  // namespace ecto
