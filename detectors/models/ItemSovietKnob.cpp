#include "detectors/models/ItemSovietKnob.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace ecto {

// The engine reports z in [0, 360); an angle just below the clockwise stop reads as just under
// 360, so the half of the dead zone beyond the stop counts as below it.
float ItemSovietKnob::Angle() const {
    const float z = Object().transform.Rotation();
    return z > 180 + (angleMin + angleMax) / 2 ? z - 360 : z;
}

void ItemSovietKnob::SetAngle(float z) { Object().transform.SetRotation(std::clamp(z, angleMin, angleMax)); }

float ItemSovietKnob::Bearing(Vec2 world) const {
    const Vec2 c = Object().transform.Position();
    return std::atan2(world.y - c.y, world.x - c.x) * (180 / kPi);
}

void ItemSovietKnob::OnBeginDrag(const PointerEvent& e) { _lastBearing = Bearing(e.position); }

// The knob follows the finger's angle about its centre; a turn past a stop goes no further.
void ItemSovietKnob::OnDrag(const PointerEvent& e) {
    const float bearing = Bearing(e.position);
    float delta = bearing - _lastBearing;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    _lastBearing = bearing;
    SetAngle(Angle() + delta);
}

// Right and up turn it clockwise (faster beeps), left and down counter-clockwise.
void ItemSovietKnob::OnMove(MoveDirection d) {
    const bool clockwise = d == MoveDirection::Right || d == MoveDirection::Up;
    SetAngle(Angle() + (clockwise ? -keyStep : keyStep));
}

}  // namespace ecto
