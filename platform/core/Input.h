#pragma once
// The device's input state that the app reads directly: the accelerometer, in g, as a phone
// reports it (x right, y up, z out of the screen).
#include "platform/core/Math.h"

namespace ecto {

class Input {
public:
    Vec3 Acceleration() const { return _acceleration; }
    void SetAcceleration(Vec3 a) { _acceleration = a; }

private:
    Vec3 _acceleration{0, 0, -1};
};

}  // namespace ecto
