#include "detectors/models/SceneDeviceRadioTouchPad.h"

#include "platform/core/Engine.h"

namespace ecto {

bool SceneDeviceRadioTouchPad::WentDownThisFrame() const { return _downFrame == GetEngine().Frame(); }

bool SceneDeviceRadioTouchPad::EndedThisFrame() const { return _upFrame == GetEngine().Frame(); }

// The pointer that goes down while none is held is followed until it ends; a second finger
// meanwhile is ignored, as the mouse is during a finger's touch and the other way round.
void SceneDeviceRadioTouchPad::OnPointerDown(const PointerEvent& e) {
    if (_held) return;
    _pointer = e.pointerId;
    _downFrame = GetEngine().Frame();
    _held = true;
    _position = e.position;
}

void SceneDeviceRadioTouchPad::OnDrag(const PointerEvent& e) {
    if (_held && e.pointerId == _pointer) _position = e.position;
}

void SceneDeviceRadioTouchPad::OnPointerUp(const PointerEvent& e) {
    if (!_held || e.pointerId != _pointer) return;
    _upFrame = GetEngine().Frame();
    _held = false;
    _position = e.position;
}

}  // namespace ecto
