/*
 * Keeps the needle's angle, its 0 to 1 reading and the drawn rotation in step. SetAngle updates
 * all three at once, while ToDefault lets a tween move the object and refreshes the two fields
 * only on arrival.
 */
#include "detectors/core/ItemArrow.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kToDefaultSeconds = 0.1f;
}

void ItemArrow::OnCreate() {
    assert(angleMin > angleMax &&
           "ItemArrow: angleMin (rest) must be greater than angleMax (full scale); the needle rises clockwise");
    SetAngle(angleMin);
}

void ItemArrow::SetAngle(float ang) {
    if (ang > angleMin)
        angle = angleMin;
    else if (ang < angleMax)
        angle = angleMax;
    else
        angle = ang;
    angleLine = LineOf(angle);
    Object().transform.SetRotation(angle);
}

void ItemArrow::ToDefault() {
    SceneObject& needle = Object();
    TweenOptions arrive;
    arrive.onComplete = [this] {
        angle = Object().transform.Rotation();
        angleLine = LineOf(angle);
    };
    GetEngine().Tweens().Start(Rotate(needle, angleDefault, kToDefaultSeconds, RotateMode::Shortest),
                               std::move(arrive));
}

// With rest at 0 and full scale at -90, an angle of -45 gives 45 / 90 = 0.5. The two bounds must
// differ, or this divides by zero.
float ItemArrow::LineOf(float a) const { return std::fabs(a - angleMin) / std::fabs(angleMax - angleMin); }

}  // namespace ecto
