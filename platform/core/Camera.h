#pragma once
// An orthographic camera. World units are reference-layout units; a camera shows
// 2 * orthoHalfHeight units vertically (1920 by default, the whole portrait layout), centred
// on its object's position.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ecto {

class Camera : public Component {
public:
    float orthoHalfHeight = 960;
    Color background{0.02f, 0.03f, 0.04f, 1};
};

}  // namespace ecto
