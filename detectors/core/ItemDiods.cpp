/*
 * Lights a row of LEDs as a level display and runs its start-up animations. Activate starts one
 * delayed routine per LED; each routine blinks once and leaves a looping timer to do the remaining
 * blinks. FadeOutAll has to cancel both stages, the waiting routines and the running timers,
 * before it fades the row.
 */
#include "detectors/core/ItemDiods.h"

#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kWaveStep = 0.1f;    // between the first blinks of neighbouring LEDs
constexpr float kBlinkPause = 0.3f;  // between the end of one blink and the next
constexpr int kWaveBlinks = 3;
constexpr float kRowFadeSeconds = 0.1f;
constexpr float kFadeOutAllSeconds = 0.2f;
constexpr int kStartingPasses = 3;
}  // namespace

void ItemDiods::OnCreate() { _instance = this; }

void ItemDiods::TurnOnDiods(int lastindex) {
    for (size_t i = 0; i < arrayDiods.size(); ++i) {
        ItemDiod* d = arrayDiods[i].Get();
        if (!d) continue;
        if (static_cast<int>(i) < lastindex)
            d->LightOn(true, kRowFadeSeconds);
        else
            d->LightOff(true, kRowFadeSeconds);
    }
}

void ItemDiods::ResetTurnOffDiods() {
    for (auto& d : arrayDiods)
        if (d) d->LightOff(true, 0);
}

void ItemDiods::Activate() {
    // The handles are kept so that FadeOutAll can stop routines that are still waiting out their
    // delay.
    for (size_t i = 0; i < arrayDiods.size(); ++i)
        _arrayRoutineLights.push_back(
            GetEngine().StartRoutine(*this, DelayBlink(arrayDiods[i], static_cast<float>(i) * kWaveStep)));
}

Routine ItemDiods::DelayBlink(Ref<ItemDiod> itemDiod, float delay) {
    co_await WaitSeconds{delay};
    ItemDiod* d = itemDiod.Get();
    if (!d) co_return;
    d->repeats = 0;
    d->Blink();
    d->repeats += 1;
    // The blink timer lives on the LED's own object, apart from the sprites' fades, so only its
    // own count or FadeOutAll ends it.
    const float period = d->TotalTime() + kBlinkPause;
    TweenOptions timer;
    // The timer loops without end and is stopped from its own callback. With the default times the
    // period is 0.35 + 0.3 = 0.65 s, so an LED blinks at 0, 0.65 and 1.3 s after its delay, and
    // the third blink kills the timer.
    timer.loops = -1;
    timer.onLoop = [itemDiod] {
        ItemDiod* led = itemDiod.Get();
        if (!led) return;
        led->Blink();
        led->repeats += 1;
        if (led->repeats >= kWaveBlinks) led->GetEngine().NumberTweens().KillAllOn(led->Object());
    };
    GetEngine().NumberTweens().Start(Number(d->Object(), 0, 1, period), std::move(timer));
}

void ItemDiods::FadeOutAll() {
    for (RoutineHandle h : _arrayRoutineLights)
        if (h.index != 0) GetEngine().StopRoutine(h);
    _arrayRoutineLights.clear();
    for (auto& ref : arrayDiods) {
        ItemDiod* d = ref.Get();
        if (!d) continue;
        GetEngine().NumberTweens().KillAllOn(d->Object());
        // LightOff would return early for an LED that is only blinking, since blinks never set
        // isOn. Clearing the flag and fading directly darkens those LEDs too.
        d->isOn = false;
        d->FadeOut(kFadeOutAllSeconds);
    }
}

void ItemDiods::Starting() { GetEngine().StartRoutine(*this, StartingSequence()); }

Routine ItemDiods::StartingSequence() {
    // With the defaults a step is 0.2 s, so a pass over five LEDs takes five steps plus one dark
    // step, 1.2 s.
    const float step = delay * bulbSequenceSpeed;
    for (int pass = 0; pass < kStartingPasses; ++pass) {
        for (auto& ref : arrayDiods) {
            if (ItemDiod* d = ref.Get()) d->LightOn(true, 0);
            co_await WaitSeconds{step};
        }
        for (auto& ref : arrayDiods)
            if (ItemDiod* d = ref.Get()) d->LightOff(true, 0);
        co_await WaitSeconds{step};
    }
}

}  // namespace ecto
