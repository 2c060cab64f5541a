#pragma once
// The device's input state that the app reads directly: the accelerometer, in g, as a phone
// reports it (x right, y up, z out of the screen), and the primary pointer (the first touch,
// or the mouse): where it was last seen, in window pixels, whether it is held, and in which
// frames it last went down and up, so that a component can ask "did it go down this frame"
// whatever the press landed on.
#include <cstdint>

#include "platform/core/Math.h"

namespace ecto {

class Input {
public:
    Vec3 Acceleration() const { return _acceleration; }
    void SetAcceleration(Vec3 a) { _acceleration = a; }
    // Updated by the UI event system with every pointer event of the first touch or the mouse.
    Vec2 PointerScreen() const { return _pointerScreen; }
    void SetPointerScreen(Vec2 p) { _pointerScreen = p; }

    bool PointerHeld() const { return _pointerHeld; }
    // Where the primary pointer last went down, in window pixels.
    Vec2 PointerDownScreen() const { return _pointerDownScreen; }
    // The frames of the last press and release of the primary pointer (-1: none yet).
    int64_t PointerDownFrame() const { return _pointerDownFrame; }
    int64_t PointerUpFrame() const { return _pointerUpFrame; }
    void PrimaryDown(Vec2 screen, int64_t frame) {
        _pointerHeld = true;
        _pointerDownScreen = screen;
        _pointerDownFrame = frame;
    }
    void PrimaryUp(int64_t frame) {
        _pointerHeld = false;
        _pointerUpFrame = frame;
    }

private:
    Vec3 _acceleration{0, 0, -1};
    Vec2 _pointerScreen{};
    Vec2 _pointerDownScreen{};
    bool _pointerHeld = false;
    int64_t _pointerDownFrame = -1, _pointerUpFrame = -1;
};

}  // namespace ecto
