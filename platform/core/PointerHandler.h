#pragma once
// Pointer and navigation events of the UI. A component that wants them also derives from
// PointerHandler; the event system delivers each event to the first handler on the touched
// object or, failing that, on its parents (the way an event bubbles up).
#include "platform/core/Math.h"

namespace ecto {

class SceneObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 screen{};    // window pixels
    Vec2 position{};  // reference units (world)
    Vec2 delta{};     // since the last drag event, reference units
    Vec2 pressPosition{};
    SceneObject* pressed = nullptr;  // what the press went to, during this event only
};

enum class MoveDirection { Left, Right, Up, Down };

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPointer() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Drag events go to the first handler that takes drags.
    virtual bool TakesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // A push button, pressed by a tap: the keyboard's focus ring visits it (Tab) and Enter or
    // Space press it.
    virtual bool Presses() const { return false; }
    // Navigation (arrow keys) to the selected control.
    virtual bool TakesMove() const { return false; }
    virtual void OnMove(MoveDirection) {}
};

}  // namespace ecto
