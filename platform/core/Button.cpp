/*
 * Works out on demand whether the button can be used, then picks the tint from that each frame and
 * gates clicks with it.
 */
#include "platform/core/Button.h"

#include "platform/core/OpacityGroup.h"
#include "platform/core/SceneObject.h"

namespace ecto {

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Starts at the button's own object, so a group there can block it too.
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (auto* g = o->Group(); g && !g->interactable) return false;
    return true;
}

void Button::OnFrame() {
    if (Graphic* g = targetGraphic.Get())
        g->tint = !IsInteractable() ? disabledTint : (_pressed ? pressedTint : Color{});
}

std::vector<std::string> Button::HandlerNames() const {
    std::vector<std::string> out;
    AddNames(onClick, out);
    return out;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace ecto
