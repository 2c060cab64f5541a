#include "ui/LoaderDotsPulse.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

void LoaderDotsPulse::OnFrame() {
    TweenSystem& tweens = GetEngine().NumberTweens();
    if (tweens.IsActive(_tween) || dots.empty()) return;
    const float n = static_cast<float>(dots.size());
    TweenOptions pulse = WithEase(Ease::Linear);
    pulse.loops = -1;
    pulse.onUpdate = [this](float v) { Light(v); };
    _tween = tweens.Start(Number(*this, 0, n, period), std::move(pulse));
}

void LoaderDotsPulse::Light(float position) {
    if (!IsActiveAndEnabled()) {
        // Hidden: stop until the next frame that shows the dots starts the pulse again.
        GetEngine().NumberTweens().Kill(_tween);
        return;
    }
    const float n = static_cast<float>(dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
        Image* dot = dots[i].Get();
        if (!dot) continue;
        float d = std::fabs(position - static_cast<float>(i));
        d = std::min(d, n - d);  // the light wraps round from the last dot to the first
        dot->color.a = dimAlpha + (1 - dimAlpha) * std::max(0.0f, 1 - d);
    }
}

}  // namespace ecto
