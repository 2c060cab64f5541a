#pragma once
// The main needle of the classic meters, a component on the needle's own object. Angles are
// world z rotations in degrees. The needle rises clockwise, so the scene must give
// angleMin (rest) > angleMax (full scale); `angleLine` is the reading from 0 at rest to 1.
#include "platform/core/Component.h"

namespace ecto {

class ItemArrow : public Component {
public:
    float angleMin = 0;      // rest; the upper bound of the angle
    float angleMax = -90;    // full scale; the lower bound
    float angleDefault = 0;  // where ToDefault swings to
    float angle = 0;
    float angleLine = 0;

    void OnCreate() override;

    // Clamps to [angleMax, angleMin] and turns the needle there at once.
    void SetAngle(float ang);
    void AddAngle(float delta) { SetAngle(angle + delta); }
    // A 0.1 s swing to angleDefault the shortest way; on arrival `angle` takes the needle's
    // reported rotation, in [0, 360), unclamped.
    void ToDefault();

private:
    float LineOf(float a) const;
};

}  // namespace ecto
