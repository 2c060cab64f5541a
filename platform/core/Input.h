#pragma once
// The device's input state that the app reads directly: the accelerometer, in g, as a phone
// reports it (x right, y up, z out of the screen), and where the first touch (or the mouse)
// was last seen, in window pixels.
#include "platform/core/Math.h"

namespace ecto {

class Input {
public:
    Vec3 Acceleration() const { return _acceleration; }
    void SetAcceleration(Vec3 a) { _acceleration = a; }
    // Updated by the UI event system with every pointer event of the first touch or the mouse.
    Vec2 PointerScreen() const { return _pointerScreen; }
    void SetPointerScreen(Vec2 p) { _pointerScreen = p; }

private:
    Vec3 _acceleration{0, 0, -1};
    Vec2 _pointerScreen{};
};

}  // namespace ecto
