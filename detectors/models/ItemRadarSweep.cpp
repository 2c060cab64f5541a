#include "detectors/models/ItemRadarSweep.h"

#include <algorithm>
#include <cmath>

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"

namespace ecto {

// Timed by the frame time, so a turn takes as long at every frame rate. Off and faded out, a
// frame changes nothing here.
void ItemRadarSweep::OnFrame() {
    Image* sweep = Image_Sweep.Get();
    if (!sweep) return;
    const float dt = GetEngine().GetClock().DeltaTime();
    const float target = SceneDeviceSPE::SharedOf(GetEngine()).isOnStatic ? 1.0f : 0.0f;
    const float alpha = sweep->Alpha();
    if (alpha != target) {
        const float step = dt / kFadeSeconds;
        sweep->SetAlpha(target > alpha ? std::min(target, alpha + step) : std::max(target, alpha - step));
    }
    if (sweep->Alpha() <= 0) return;
    Transform& t = Object().transform;
    t.SetRotation(std::fmod(t.Rotation() - kDegreesPerSecond * dt + 360.0f, 360.0f));
}

}  // namespace ecto
