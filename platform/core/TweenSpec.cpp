/*
 * Turns requests such as a fade, a move or a turn into plain TweenSpec records that TweenSystem
 * later plays; nothing on the target changes here. Each builder passes its target, property and
 * end values through Make. Except in Number, the start value is left unset, so it is read from the
 * target when the tween first advances.
 */
#include "platform/core/TweenSpec.h"

#include "platform/core/Graphic.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SceneObject.h"

namespace ecto {

namespace {
// `to` holds `dims` values, at most four to fit the spec's array. The property must suit the real
// type of `target`, because TweenSystem casts by it.
TweenSpec Make(const Slotted& target, TweenProperty p, unsigned char dims, float duration,
               std::initializer_list<float> to) {
    TweenSpec s;
    s.target = target.SlotId();
    s.property = p;
    s.dims = dims;
    s.duration = duration;
    int i = 0;
    for (float v : to) s.to[i++] = v;
    return s;
}
}  // namespace

TweenSpec Fade(Graphic& g, float alpha, float duration) { return Make(g, TweenProperty::Alpha, 1, duration, {alpha}); }
TweenSpec Fade(OpacityGroup& g, float alpha, float duration) {
    return Make(g, TweenProperty::GroupAlpha, 1, duration, {alpha});
}
TweenSpec Tint(Graphic& g, Color c, float duration) {
    return Make(g, TweenProperty::Color, 4, duration, {c.r, c.g, c.b, c.a});
}
TweenSpec MoveAnchored(SceneObject& o, Vec2 to, float duration) {
    return Make(o, TweenProperty::AnchoredPosition, 2, duration, {to.x, to.y});
}
TweenSpec MoveLocal(SceneObject& o, Vec2 to, float duration) {
    return Make(o, TweenProperty::LocalPosition, 2, duration, {to.x, to.y});
}
TweenSpec Rotate(SceneObject& o, float z, float duration, RotateMode mode) {
    TweenSpec s = Make(o, TweenProperty::Rotation, 1, duration, {z});
    // The turn cannot be shortened yet, since the starting angle is unknown until the tween
    // begins.
    s.shortest = mode == RotateMode::Shortest;
    return s;
}
TweenSpec RotateLocal(SceneObject& o, float z, float duration, RotateMode mode) {
    TweenSpec s = Make(o, TweenProperty::LocalRotation, 1, duration, {z});
    s.shortest = mode == RotateMode::Shortest;
    return s;
}
TweenSpec ScaleTo(SceneObject& o, Vec2 to, float duration) {
    return Make(o, TweenProperty::Scale, 2, duration, {to.x, to.y});
}
TweenSpec Number(Slotted& anchor, float from, float to, float duration) {
    TweenSpec s = Make(anchor, TweenProperty::Number, 1, duration, {to});
    // A plain number has no property on the anchor to start from, so the start is stored here.
    s.from[0] = from;
    s.hasFrom = true;
    return s;
}

}  // namespace ecto
