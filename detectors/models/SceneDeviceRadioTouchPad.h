#pragma once
// The radio's touch surface: a clear picture behind the buttons that follows one touch (the
// first finger down, or the primary mouse button) and keeps what the radio's per-frame update asks of it: did the
// touch go down or end this frame, and where is the finger now (reference units). The touches
// that land on a button go to the button, never here.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PointerHandler.h"

namespace ecto {

class SceneDeviceRadioTouchPad : public Component, public PointerHandler {
public:
    bool WentDownThisFrame() const;
    bool EndedThisFrame() const;
    bool IsHeld() const { return _held; }
    Vec2 Position() const { return _position; }

    bool TakesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    static constexpr int64_t kNever = -1;
    int64_t _downFrame = kNever, _upFrame = kNever;
    bool _held = false;
    int _pointer = 0;  // the pointer followed while held
    Vec2 _position{};
};

}  // namespace ecto
