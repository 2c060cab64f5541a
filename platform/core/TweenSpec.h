#pragma once
// What a value tween changes: a target (the tween's lifetime anchor: once it is destroyed the
// tween ends quietly), a property and the value to reach. Build one with the functions below
// and hand it to a TweenSystem, alone or inside a sequence.
#include <functional>

#include "platform/core/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ecto {

class Graphic;
class OpacityGroup;
class SceneObject;

enum class TweenProperty : unsigned char {
    Number,            // a plain number handed to onUpdate
    Color,             // Graphic colour
    Alpha,             // Graphic opacity
    GroupAlpha,        // OpacityGroup opacity
    AnchoredPosition,  // UI rectangle position
    LocalPosition,
    Rotation,  // world z rotation
    LocalRotation,
    Scale,  // local scale
};

enum class LoopType : unsigned char { Restart, Yoyo };
enum class RotateMode : unsigned char { Shortest, Plain };

struct TweenSpec {
    SlotTable::Id target{};
    TweenProperty property = TweenProperty::Number;
    unsigned char dims = 1;
    bool hasFrom = false;
    bool shortest = false;
    float from[4]{};
    float to[4]{};
    float duration = 0;
};

// Options shared by every tween; designated initialisers keep call sites short:
//   tweens.Start(Fade(glow, 1, 0.6f), {.loops = -1, .loopType = LoopType::Yoyo});
struct TweenOptions {
    float delay = 0;
    Ease ease = Ease::Linear;
    bool hasEase = false;  // false: the facility's default easing
    int loops = 1;         // -1 repeats forever
    LoopType loopType = LoopType::Restart;
    // What the callbacks touch when it is not the target: once it is gone the tween ends
    // quietly, as it does when its target goes.
    const Slotted* owner = nullptr;
    std::function<void(float)> onUpdate{};  // the value (Number) or the eased progress
    std::function<void()> onLoop{};         // at the end of every loop, the last one included
    std::function<void()> onComplete{};     // once, after the last loop; never on a kill
};

inline TweenOptions WithEase(Ease e, TweenOptions o = {}) {
    o.ease = e;
    o.hasEase = true;
    return o;
}

TweenSpec Fade(Graphic& g, float alpha, float duration);
TweenSpec Fade(OpacityGroup& g, float alpha, float duration);
TweenSpec Tint(Graphic& g, Color c, float duration);
TweenSpec MoveAnchored(SceneObject& o, Vec2 to, float duration);
TweenSpec MoveLocal(SceneObject& o, Vec2 to, float duration);
TweenSpec Rotate(SceneObject& o, float z, float duration, RotateMode mode = RotateMode::Shortest);
TweenSpec RotateLocal(SceneObject& o, float z, float duration, RotateMode mode = RotateMode::Shortest);
TweenSpec ScaleTo(SceneObject& o, Vec2 to, float duration);
// A number from `from` to `to`, reported through the options' onUpdate; `anchor` bounds its life.
TweenSpec Number(Slotted& anchor, float from, float to, float duration);

}  // namespace ecto
