#pragma once
// The second classic EMF meter: SceneDeviceMain with a livelier per-frame update. Motion counts
// above a z change of 0.03 with gains 0.5 (moving) and 0.2 (still). The aura needle rests at its
// centre at zero reading and, when on, swings to one side with the main needle (112.5 degrees
// at full scale), with no threshold and no clamp; it trembles around zero while the meter is on
// even with the aura switched off. Every 10 s of live time a draw of 15 or less (of 1..99)
// flips the aura's side, only where the flip cannot be seen (aura off, or the needle at rest).
#include "detectors/core/SceneDeviceMain.h"

namespace ecto {

class SceneDeviceMainNew : public SceneDeviceMain {
protected:
    void UpdateLive() override;

private:
    float AuraSwing() const;
    void UpdateDirection();
};

}  // namespace ecto
