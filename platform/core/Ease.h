/*
 * Turns linear progress into eased progress with one formula for each curve. ApplyEase settles the
 * two ends first, then picks the formula; the bounce, being made of several pieces, has its own
 * helper. There is no state, so calls are independent.
 */
#pragma once
#include <cmath>

#include "platform/core/Math.h"
// Easing curves: map linear progress t in [0, 1] to eased progress.
namespace ecto {

// The Back curves leave the range 0 to 1 on the way: InBack gives about -0.088 at t = 0.5, and
// OutBack about 1.088. Callers must cope with such values.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

namespace detail {
inline float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    // Each arc is the same parabola, shifted so that it meets its neighbours at exactly 1. For t =
    // 0.5 this branch makes t about -0.045 and returns 0.0156 + 0.75 = 0.7656.
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace detail

inline float ApplyEase(Ease ease, float t) {
    // Pins both ends, which some formulas only come near: InExpo would give about 0.001 at t = 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float back = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            // Both halves reach 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return t * t * ((back + 1) * t - back);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((back + 1) * u + back) + 1;
        }
        case Ease::InOutBack: {
            float s = back * 1.525f, u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            // Moves the second half's u from 1..2 to -1..0, where the mirrored formula ends at 1.
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::OutBounce:
            return detail::OutBounce(t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace ecto
