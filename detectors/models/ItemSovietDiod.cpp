/*
 * Drives one lamp's glow opacity, either by a direct write or through number tweens that feed
 * SetActiveOpacity at every update. LightOn and LightOff test isOn, flip it before any fade
 * begins, then hand over to the fades. Blink skips that test and sets isOn from its completion
 * steps instead.
 */
#include "detectors/models/ItemSovietDiod.h"

#include "platform/core/Engine.h"

namespace ecto {

void ItemSovietDiod::OnCreate() {
    isOn = false;
    SetActiveOpacity(0);
}

void ItemSovietDiod::SetActiveOpacity(float alpha) {
    // Recorded even when no Glow is set, because FadeOut takes its starting opacity from here.
    alphaValue = alpha;
    if (SpriteRenderer* glow = Glow.Get()) glow->color = Color::White(alpha);
}

void ItemSovietDiod::LightOn(float time) {
    if (isOn) return;
    // Flipped before the fade, so a second LightOn during the fade returns above instead of
    // restarting it from dark.
    isOn = true;
    StopTweens();
    if (time == 0)
        SetActiveOpacity(1);
    else
        FadeIn(time);
}

void ItemSovietDiod::LightOff(float time) {
    if (!isOn) return;
    isOn = false;
    StopTweens();
    if (time == 0)
        SetActiveOpacity(0);
    else
        FadeOut(time);
}

// Always from dark: a lamp caught half-lit drops and rises again, as a filament would.
void ItemSovietDiod::FadeIn(float time) {
    StopTweens();
    FadeFromTo(0, 1, time);
}

void ItemSovietDiod::FadeOut(float time) {
    StopTweens();
    // A lamp caught at 0.4 fades from 0.4, with no jump to full brightness first.
    FadeFromTo(alphaValue, 0, time);
}

void ItemSovietDiod::Blink(float time) {
    StopTweens();
    TweenSystem& tweens = GetEngine().NumberTweens();
    // The tweens live on this lamp's object and end with it, so their steps may touch the lamp.
    tweens.Start(Number(Object(), 0, 1, time), {.onUpdate = [this](float v) { SetActiveOpacity(v); },
                                                .onComplete =
                                                    [this, time] {
                                                        // The fall starts only here, so killing the rise
                                                        // also cancels the fall.
                                                        isOn = true;
                                                        GetEngine().NumberTweens().Start(
                                                            Number(Object(), 1, 0, time),
                                                            {.onUpdate = [this](float v) { SetActiveOpacity(v); },
                                                             .onComplete = [this] { isOn = false; }});
                                                    }});
}

void ItemSovietDiod::StopTweens() { GetEngine().NumberTweens().KillAllOn(Object()); }

void ItemSovietDiod::FadeFromTo(float from, float to, float time) {
    GetEngine().NumberTweens().Start(Number(Object(), from, to, time),
                                     {.onUpdate = [this](float v) { SetActiveOpacity(v); }});
}

}  // namespace ecto
