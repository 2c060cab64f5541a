#pragma once
// One LED: a lit body (optional) and a halo that always fade together. Its logical state
// `isOn` and its visible opacity are separate: blinks and plain fades change only the opacity,
// LightOn and LightOff change both. Every colour set here is white with an opacity; every fade
// first kills the sprite's running tweens, so two fades never fight over one sprite.
#include "platform/core/Component.h"
#include "platform/core/SpriteRenderer.h"

namespace ecto {

class ItemDiod : public Component {
public:
    Ref<SpriteRenderer> SR_DiodActive;  // optional: skipped when unset
    Ref<SpriteRenderer> SR_DiodGlow;    // required
    bool isOn = false;
    float timeFadeIn = 0.15f;
    float timeDelay = 0.1f;
    float timeFadeOut = 0.1f;
    float speed = 0;
    int32_t repeats = 0;   // blink counter of the row's start-up wave
    float alphaValue = 0;  // the opacity last set by SetActiveOpacity (fades leave it alone)

    // Both sprites to `alpha` at once, unless it is already the last value set this way.
    void SetActiveOpacity(float alpha);
    float TotalTime() const { return timeFadeIn + timeDelay + timeFadeOut; }
    // Up over timeFadeIn, hold timeDelay, down over timeFadeOut.
    void Blink();
    // Up over `time` and back to the starting opacity over `time`.
    void BlinkNew(float time);
    // time 0: the LED's own fade time.
    void LightOn(bool animated, float time);
    void LightOff(bool animated, float time);
    void FadeIn(float time);
    void FadeOut(float time);
    // Ends every fade and blink of its sprites where they stand, without touching `isOn`.
    void StopFades();

private:
    template <class Fn>
    void ForEachSprite(Fn&& fn);
};

}  // namespace ecto
