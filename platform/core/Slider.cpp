/*
 * Pointer and arrow input both end in SetValue, which clamps and then raises onValueChanged only
 * if the stored value differs. OnFrame places the handle from that value. PressPoint runs the
 * pointer mapping backwards, from a wanted value to a point in the rectangle.
 */
#include "platform/core/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace ecto {

float Slider::Clamp(float v) const {
    // The bounds are sorted first because std::clamp needs low before high, and minValue may be
    // the larger.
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
    // The inverse matrix brings the pointer into the rectangle's own units, so a scaled or rotated
    // slider maps correctly.
    Vec2 local = t.WorldMatrix().Inverse().Apply(e.position);
    Vec2 min = t.RectMin(), size = t.RectSize();
    float f = size.x > 0 ? (local.x - min.x) / size.x : 0;
    SetValue(minValue + std::clamp(f, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::OnMove(MoveDirection d) {
    // A free slider from 0 to 1 moves by 0.1.
    float step = wholeNumbers ? 1 : (maxValue - minValue) / 10;
    if (d == MoveDirection::Left || d == MoveDirection::Down)
        SetValue(_value - step);
    else
        SetValue(_value + step);
}

std::vector<std::string> Slider::HandlerNames() const {
    std::vector<std::string> out;
    AddNames(onValueChanged, out);
    return out;
}

std::optional<Vec2> Slider::PressPoint() const {
    if (maxValue == minValue) return std::nullopt;
    // For whole numbers 0 to 3, a value of 3 would step to 4, past hi, so next is 0.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float next;
    if (wholeNumbers)
        next = _value + 1 > hi ? lo : _value + 1;
    else
        next = _value < (lo + hi) / 2 ? hi : lo;
    const Transform& t = Object().transform;
    // A hair inside either end, so the touch lands on the rectangle; rounding takes it home.
    const float f = std::clamp((next - minValue) / (maxValue - minValue), 0.001f, 0.999f);
    return Vec2{t.RectMin().x + f * t.RectSize().x, t.RectMin().y + t.RectSize().y / 2};
}

void Slider::OnFrame() {
    SceneObject* h = handle.Get();
    // An empty range would divide by zero below, so the handle stays put.
    if (!h || maxValue == minValue) return;
    const Transform& t = Object().transform;
    float f = (_value - minValue) / (maxValue - minValue);
    Vec2 min = t.RectMin(), size = t.RectSize();
    Vec2 local{min.x + f * size.x, min.y + size.y / 2};
    h->transform.SetPosition(t.WorldMatrix().Apply(local));
}

}  // namespace ecto
