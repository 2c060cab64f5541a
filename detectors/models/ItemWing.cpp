/*
 * Steps a single lit LED along the wing. DiodeSequence lights the LED at _diodeNumber and arms a
 * timer on that LED's object; the timer's callback, EndStep, fades it out and calls DiodeSequence
 * for the next one. Mode, start-up flag and speed come from the shared scanner state afresh at
 * each step, so the chase needs no stop call to end. Empty LED references are skipped when the
 * whole row is switched or blinked.
 */
#include "detectors/models/ItemWing.h"

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kOpacitySentinel = 100;  // never a real opacity: SetActiveOpacity(0) always applies
constexpr float kChaseFadeSeconds = 0.1f;
constexpr float kChaseHoldShare = 0.25f;  // of the scanner's step time
}  // namespace

void ItemWing::Init() {
    _diodeNumber = 0;
    TurnOffDiods();
}

void ItemWing::TurnOffDiods() {
    for (const Ref<ItemDiod>& ref : arrayDiods) {
        ItemDiod* led = ref.Get();
        if (!led) continue;
        // A fade or blink still running would light it again after this.
        led->StopFades();
        led->alphaValue = kOpacitySentinel;
        led->SetActiveOpacity(0);
    }
}

void ItemWing::StopAnimations() {
    for (const Ref<ItemDiod>& ref : arrayDiods)
        if (ItemDiod* led = ref.Get()) SceneDeviceSPE::StopTimers(led->Object());
}

void ItemWing::BlinkNew(float time) {
    for (const Ref<ItemDiod>& ref : arrayDiods)
        if (ItemDiod* led = ref.Get()) led->BlinkNew(time);
}

void ItemWing::DiodeSequence() {
    if (SceneDeviceSPE::SharedOf(GetEngine())._wingsMode == 0 ||
        SceneDeviceSPE::SharedOf(GetEngine())._startAnimation || arrayDiods.empty())
        return;
    if (_diodeNumber < 0 || _diodeNumber >= static_cast<int32_t>(arrayDiods.size())) _diodeNumber = 0;
    // Dividing by m shortens fade and hold alike: at m = 2 the fade takes 0.05 s and the hold an
    // eighth of _diodeDelayTime.
    const float m = SceneDeviceSPE::SharedOf(GetEngine()).SpeedFactor();
    // Copied because _diodeNumber moves on below, before the timer fires.
    const int32_t index = _diodeNumber;
    if (ItemDiod* led = arrayDiods[index].Get()) {
        led->LightOn(true, kChaseFadeSeconds / m);
        Ref<ItemWing> self = this;
        SceneDeviceSPE::StartTimer(led->Object(), *this,
                                   SceneDeviceSPE::SharedOf(GetEngine())._diodeDelayTime * kChaseHoldShare / m, 0,
                                   [self, index, m] {
                                       if (ItemWing* wing = self.Get()) wing->EndStep(index, m);
                                   });
    }
    _diodeNumber = (_diodeNumber + 1) % static_cast<int32_t>(arrayDiods.size());
}

// Takes the speed its step began with, so the fade out lasts as long as the fade in did.
void ItemWing::EndStep(int32_t index, float speed) {
    if (ItemDiod* led = arrayDiods[index].Get()) led->LightOff(true, kChaseFadeSeconds / speed);
    DiodeSequence();
}

}  // namespace ecto
