/*
 * Shows or hides a detector's badge according to one stored flag. Setup reads the flag and either
 * hides the badge or starts its pulse; Dismiss writes the flag, so later Setup calls take the
 * hidden path.
 */
#include "detectors/core/NotificationBadge.h"

#include <cassert>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {

namespace {
constexpr float kPulseLow = 0.3f;
constexpr float kPulseSeconds = 0.6f;
}  // namespace

void NotificationBadge::Setup(Engine& engine, OpacityGroup* badge) {
    assert(badge && "the detector needs CG_Notification set in the scene");
    if (!badge) return;
    if (engine.Prefs().GetInt(kNotifiedKey, 0) != 0) {
        badge->Object().SetActive(false);
        return;
    }
    // The yoyo fade returns to its starting opacity, so this value is the low end of the pulse.
    badge->alpha = kPulseLow;
    TweenOptions pulse;
    pulse.loops = -1;
    pulse.loopType = LoopType::Yoyo;
    engine.Tweens().Start(Fade(*badge, 1, kPulseSeconds), std::move(pulse));
}

void NotificationBadge::Dismiss(Engine& engine, OpacityGroup* badge) {
    // Stored before the null check, so the dismissal is remembered even when no badge is set.
    engine.Prefs().SetInt(kNotifiedKey, 1);
    assert(badge && "the detector needs CG_Notification set in the scene");
    if (!badge) return;
    badge->Object().SetActive(false);
    engine.Tweens().KillTarget(*badge);
}

}  // namespace ecto
