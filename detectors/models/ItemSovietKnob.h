#pragma once
// The Soviet meter's interval knob: the object the meter reads as `FakeRotator`. The user turns
// it with a finger or the mouse (a drag around its centre) or with the arrow keys once it has
// been touched; the meter only reads its z angle, and the lamp rule maps z 0..250 to a beep
// interval of 0.2..1.0 s. The knob has end stops at exactly that range (`angleMin`, `angleMax`),
// as a potentiometer has, so every position it can take is one the rule reads as a distinct
// interval.
#include "platform/core/Component.h"
#include "platform/core/PointerHandler.h"

namespace ecto {

class ItemSovietKnob : public Component, public PointerHandler {
public:
    float angleMin = 0;    // z at the clockwise stop (fastest beeps)
    float angleMax = 250;  // z at the counter-clockwise stop (slowest)
    float keyStep = 25;    // degrees per arrow-key move

    // The knob's z angle (degrees, counter-clockwise) within its stops.
    float Angle() const;
    void SetAngle(float z);

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool TakesMove() const override { return true; }
    void OnMove(MoveDirection d) override;

private:
    // The direction from the knob's centre to a point, degrees counter-clockwise from +x.
    float Bearing(Vec2 world) const;
    float _lastBearing = 0;
};

}  // namespace ecto
