#pragma once
// One signal lamp of the Soviet meter: a glow sprite whose opacity the lamp fades, flashes or
// sets at once. The lamp's logical state (`isOn`, what it was last told to be) and what it shows
// (`alphaValue`) are separate: during fades and flashes the two differ.
//
// Every animation is a number tween (out-exponential) anchored on the lamp's own object, and
// each animating call first stops every number tween on that object, so the newest call wins.
// Timers that the meter runs on the lamp's object (its start-up wave) stop by the same rule.
#include "platform/core/Component.h"
#include "platform/core/SpriteRenderer.h"

namespace ecto {

class ItemSovietDiod : public Component {
public:
    // ---- set in the scene ----
    Ref<SpriteRenderer> Glow;  // its colour is always white with the lamp's opacity

    float alphaValue = 0;  // the opacity last applied to Glow
    bool isOn = false;

    // A new lamp is dark.
    void OnCreate() override;

    // Applies `alpha` at once, even when it equals the current one; running tweens go on.
    void SetActiveOpacity(float alpha);
    // Lights the lamp (at once for time 0, else a fade from dark); nothing if already on.
    void LightOn(float time);
    // Darkens the lamp (at once for time 0, else a fade from its opacity); nothing if already off.
    void LightOff(float time);
    // From 0 (whatever it shows) to 1 over `time`; isOn is not touched.
    void FadeIn(float time);
    // From alphaValue to 0 over `time`; isOn is not touched.
    void FadeOut(float time);
    // One flash of 2 x `time`: up from 0, then down. isOn is true between the peak and the end.
    void Blink(float time);
    // Stops every number tween on the lamp's object, without their completion steps.
    void StopTweens();

private:
    void FadeFromTo(float from, float to, float time);
};

}  // namespace ecto
