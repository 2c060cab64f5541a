#pragma once
// The second classic EMF meter: SceneDeviceMain with a livelier per-frame update. Motion counts
// above a z change of 0.03 with gains 0.5 (moving) and 0.2 (still); the aura needle follows the
// main needle's angle with no threshold and no clamp, and trembles around zero while the meter
// is on even with the aura switched off. Every 10 s of live time a draw of 15 or less (of 1..99)
// flips the aura's side while the main needle is in the lower half of its scale.
#include "detectors/core/SceneDeviceMain.h"

namespace ecto {

class SceneDeviceMainNew : public SceneDeviceMain {
protected:
    void UpdateLive() override;

private:
    void UpdateDirection();
};

}  // namespace ecto
