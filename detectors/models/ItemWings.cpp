/*
 * Passes calls on to both wings through ForBoth, which skips a wing that is not set, and runs two
 * things once for the pair: the opening tween and the repeat of the start-up blinks. The opening
 * starts from the right wing's angle and does nothing without that wing. The repeats need the left
 * wing, whose object carries their timer; without it only the first blink happens.
 */
#include "detectors/models/ItemWings.h"

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kBlinkSeconds = 0.5f;  // up, then as long back down
// Just over the 1 s a blink takes up and down, so each blink is over before the next begins.
constexpr float kBlinkGapSeconds = 1.01f;
constexpr int32_t kBlinks = 3;
}  // namespace

template <class Fn>
void ItemWings::ForBoth(Fn&& fn) {
    if (ItemWing* left = ItemWing_Left.Get()) fn(*left);
    if (ItemWing* right = ItemWing_Right.Get()) fn(*right);
}

void ItemWings::Init() {
    ForBoth([](ItemWing& w) { w.Init(); });
}

void ItemWings::RotateTo(float time, float angle) {
    ItemWing* right = ItemWing_Right.Get();
    if (!right) return;
    SceneObject& anchor = right->Object();
    // Ends a running opening first; two tweens would otherwise both write the wings' angles.
    SceneDeviceSPE::StopTimers(anchor);
    const float from = anchor.transform.Rotation();
    Ref<ItemWing> left = ItemWing_Left, held = right;
    TweenOptions options = WithEase(Ease::Linear);
    if (ItemWing* l = left.Get()) options.owner = l;
    options.onUpdate = [left, held](float value) {
        if (ItemWing* l = left.Get()) l->Object().transform.SetRotation(-value);
        if (ItemWing* r = held.Get()) r->Object().transform.SetRotation(value);
    };
    GetEngine().NumberTweens().Start(Number(anchor, from, angle, time), std::move(options));
}

void ItemWings::DiodeSequence() {
    ForBoth([](ItemWing& w) { w.DiodeSequence(); });
}

void ItemWings::TurnOffDiods() {
    ForBoth([](ItemWing& w) { w.TurnOffDiods(); });
}

void ItemWings::StopAnimations() {
    ForBoth([](ItemWing& w) { w.StopAnimations(); });
}

void ItemWings::StopBlinks() {
    if (ItemWing* left = ItemWing_Left.Get()) SceneDeviceSPE::StopTimers(left->Object());
}

void ItemWings::BlinkRepeat(int32_t /*count: always three blinks*/) {
    ForBoth([](ItemWing& w) { w.BlinkNew(kBlinkSeconds); });
    // Counts blinks started, the one above included. The timer raises it to 2 and rearms, then to
    // 3 and stops, so blinks start at 0, 1.01 and 2.02 s.
    _blinkRepeats = 1;
    BlinkRepeatAnim();
}

void ItemWings::BlinkRepeatAnim() {
    ItemWing* left = ItemWing_Left.Get();
    if (!left) return;
    Ref<ItemWings> self = this;
    SceneDeviceSPE::StartTimer(left->Object(), *this, kBlinkGapSeconds, 0, [self] {
        ItemWings* wings = self.Get();
        if (!wings) return;
        wings->ForBoth([](ItemWing& w) { w.BlinkNew(kBlinkSeconds); });
        wings->_blinkRepeats += 1;
        if (wings->_blinkRepeats < kBlinks) wings->BlinkRepeatAnim();
    });
}

}  // namespace ecto
