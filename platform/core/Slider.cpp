/*
 * Turns pointer positions and arrow steps into a clamped value, and places the handle from that
 * value on every frame. Both kinds of input go through SetValue, which raises onValueChanged only
 * on a change.
 */
#include "platform/core/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace ecto {

float Slider::Clamp(float v) const {
    // The limits may be given in either order; std::clamp needs the lower one first.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { _value = Clamp(v); }

void Slider::SetValue(float v) {
    float c = Clamp(v);
    if (c == _value) return;
    _value = c;
    onValueChanged.Invoke(_value);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!interactable) return;
    const Transform& t = Object().transform;
    Vec2 local = t.WorldMatrix().Inverse().Apply(e.position);
    Vec2 min = t.RectMin(), size = t.RectSize();
    // With width 200 and a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75; a zero width
    // gives minValue.
    float f = size.x > 0 ? (local.x - min.x) / size.x : 0;
    SetValue(minValue + std::clamp(f, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnMove(MoveDirection d) {
    float step = wholeNumbers ? 1 : (maxValue - minValue) / 10;
    if (d == MoveDirection::Left || d == MoveDirection::Down)
        SetValue(_value - step);
    else
        SetValue(_value + step);
}

void Slider::OnFrame() {
    SceneObject* h = handle.Get();
    // Equal limits would make the division below divide by zero.
    if (!h || maxValue == minValue) return;
    const Transform& t = Object().transform;
    float f = (_value - minValue) / (maxValue - minValue);
    Vec2 min = t.RectMin(), size = t.RectSize();
    Vec2 local{min.x + f * size.x, min.y + size.y / 2};
    h->transform.SetPosition(t.WorldMatrix().Apply(local));
}

}  // namespace ecto
