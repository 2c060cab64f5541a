/*
 * Drives one LED by running the same opacity change on its body and halo through the engine's
 * tween system. Each sprite gets its own tween or sequence, started in the same call, which keeps
 * the two in step. LightOn and LightOff add the isOn guard on top of FadeIn, FadeOut and
 * SetActiveOpacity.
 */
#include "detectors/core/ItemDiod.h"

#include <cassert>
#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

template <class Fn>
void ItemDiod::ForEachSprite(Fn&& fn) {
    // Where asserts are compiled out, a missing halo is skipped like a missing body.
    assert(SR_DiodGlow && "ItemDiod needs SR_DiodGlow set in the scene (SR_DiodActive may stay empty)");
    if (SpriteRenderer* body = SR_DiodActive.Get()) fn(*body);
    if (SpriteRenderer* glow = SR_DiodGlow.Get()) fn(*glow);
}

void ItemDiod::StopFades() {
    TweenSystem& tweens = GetEngine().Tweens();
    ForEachSprite([&](SpriteRenderer& sr) { tweens.KillTarget(sr); });
}

void ItemDiod::SetActiveOpacity(float alpha) {
    if (alpha == alphaValue) return;
    alphaValue = alpha;
    ForEachSprite([&](SpriteRenderer& sr) { sr.color = Color::White(alphaValue); });
}

// With the default times a blink lasts 0.15 + 0.1 + 0.1 = 0.35 s.
void ItemDiod::Blink() {
    TweenSystem& tweens = GetEngine().Tweens();
    ForEachSprite([&](SpriteRenderer& sr) {
        tweens.KillTarget(sr);
        SequenceHandle s = tweens.NewSequence(sr);
        tweens.Append(s, Fade(sr, 1, timeFadeIn));
        tweens.AppendInterval(s, timeDelay);
        tweens.Append(s, Fade(sr, 0, timeFadeOut));
    });
}

void ItemDiod::BlinkNew(float time) {
    TweenSystem& tweens = GetEngine().Tweens();
    ForEachSprite([&](SpriteRenderer& sr) {
        tweens.KillTarget(sr);
        TweenOptions yoyo;
        // Two yoyo loops are one rise and one return, so a `time` of 0.2 takes 0.4 s.
        yoyo.loops = 2;
        yoyo.loopType = LoopType::Yoyo;
        tweens.Start(Fade(sr, 1, time), std::move(yoyo));
    });
}

void ItemDiod::LightOn(bool animated, float time) {
    // Repeated calls stop here, so a caller may ask every frame without restarting the fade.
    if (isOn) return;
    StopFades();
    if (animated)
        FadeIn(time == 0 ? timeFadeIn : time);
    else
        SetActiveOpacity(1);
    // Set as the fade starts, so a LightOff during the fade-in still passes its guard.
    isOn = true;
}

void ItemDiod::LightOff(bool animated, float time) {
    // Blinks leave isOn alone, so an unlit LED that is blinking returns here and blinks on.
    if (!isOn) return;
    StopFades();
    if (animated)
        FadeOut(time == 0 ? timeFadeOut : time);
    else
        SetActiveOpacity(0);
    isOn = false;
}

void ItemDiod::FadeIn(float time) {
    TweenSystem& tweens = GetEngine().Tweens();
    ForEachSprite([&](SpriteRenderer& sr) {
        tweens.KillTarget(sr);
        tweens.Start(Fade(sr, 1, time));
    });
}

// A `time` of 0 gets no default here, unlike in LightOff.
void ItemDiod::FadeOut(float time) {
    TweenSystem& tweens = GetEngine().Tweens();
    ForEachSprite([&](SpriteRenderer& sr) {
        tweens.KillTarget(sr);
        tweens.Start(Fade(sr, 0, time));
    });
}

}  // namespace ecto
