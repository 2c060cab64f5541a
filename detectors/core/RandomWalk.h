#pragma once
// The arithmetic of the detectors' random walk, as small functions over the fields each
// detector declares for itself (every model names its own: _arrowRotation, _timer, _activeTimer,
// ...). A detector's per-frame update is these steps in its own order; each function makes
// exactly the draws its comment names, so a model keeps its sequence of draws by calling them
// where it made those draws before.
//
// Units: the impulse ("rotation") drives the reading once per frame; timers count frame time.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Random.h"

namespace ecto::walk {

constexpr float kImpulseMax = 1.5f, kImpulseMin = -0.9f;
constexpr float kWarmUpSeconds = 4;  // after switch-on, motion does not change the gain
constexpr float kWarmUpHold = 0.5f;  // what the warm-up timer holds once it has run out
constexpr int32_t kGainFrames = 15;  // frames between two decisions of the motion gain
constexpr float kDirectionSeconds = 10;

// Above the maximum the impulse is cut to it; at or below the minimum it is raised to it.
inline void ClampImpulse(float& impulse) {
    if (impulse > kImpulseMax)
        impulse = kImpulseMax;
    else if (impulse <= kImpulseMin)
        impulse = kImpulseMin;
}

// Adds the frame time to the beep timer; true when a beep is due, and the timer starts again.
inline bool BeepDue(float& timer, float beepDelay, float dt) {
    timer += dt;
    if (timer < beepDelay) return false;
    timer = 0;
    return true;
}

// The constant pull that brings the reading back down.
inline void Gravity(float& impulse, float gravity) { impulse -= gravity; }

// The frame's noise on the reading: one draw from [-1, 1].
inline float Noise(Random& random) { return random.Range(-1.0f, 1.0f); }

// The kick window: one draw of a whole number 1..999 into `draw`; two successive draws closer
// than `limit` give a kick of the shortfall (0: no kick). `prev` takes the draw.
inline int32_t KickShortfall(Random& random, int32_t& draw, int32_t& prev, int32_t limit) {
    draw = random.Range(1, 1000);
    const int32_t d = std::abs(draw - prev);
    prev = draw;
    return d < limit ? limit - d : 0;
}

// The warm-up countdown; when it runs out, motion starts to count.
inline void WarmUp(bool& active, float& activeTimer, float dt) {
    if (!active) return;
    activeTimer -= dt;
    if (activeTimer <= 0) {
        active = false;
        activeTimer = kWarmUpHold;
    }
}

// The motion gain: a change of z above `threshold` between two frames counts as moving.
struct MotionGain {
    float threshold, moving, still;
};
// Takes the frame's accelerometer z into the two samples.
inline void SampleMotion(float& prev, float& current, float z) {
    prev = current;
    current = z;
}
// Every kGainFrames-th frame after the warm-up, the last two samples pick the gain.
inline void DecideGain(int32_t& frameCounter, bool warmingUp, float prev, float current, const MotionGain& gain,
                       float& multiplier) {
    if (frameCounter < kGainFrames || warmingUp) return;
    multiplier = std::abs(prev - current) > gain.threshold ? gain.moving : gain.still;
    frameCounter = 0;
}

// The direction timer: counts down; once below 0 it starts again at 10 s and a direction draw
// is due (true).
inline bool DirectionDue(float& timer, float dt) {
    timer -= dt;
    if (timer >= 0) return false;
    timer = kDirectionSeconds;
    return true;
}
// The direction draw: one whole number 1..99; true (flip) when it is `odds` or less.
inline bool FlipDraw(Random& random, int odds) { return random.Range(1, 100) <= odds; }

}  // namespace ecto::walk
