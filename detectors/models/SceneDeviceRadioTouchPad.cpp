#include "detectors/models/SceneDeviceRadioTouchPad.h"

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr int kFirstFinger = 0;
}

bool SceneDeviceRadioTouchPad::WentDownThisFrame() const { return _downFrame == GetEngine().Frame(); }

bool SceneDeviceRadioTouchPad::EndedThisFrame() const { return _upFrame == GetEngine().Frame(); }

void SceneDeviceRadioTouchPad::OnPointerDown(const PointerEvent& e) {
    if (e.pointerId != kFirstFinger) return;
    _downFrame = GetEngine().Frame();
    _held = true;
    _position = e.position;
}

void SceneDeviceRadioTouchPad::OnDrag(const PointerEvent& e) {
    if (e.pointerId == kFirstFinger) _position = e.position;
}

void SceneDeviceRadioTouchPad::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != kFirstFinger) return;
    _upFrame = GetEngine().Frame();
    _held = false;
    _position = e.position;
}

}  // namespace ecto
