#include "detectors/core/SceneDeviceMainNew.h"

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kDirectionSeconds = 10;
constexpr int kDirectionFlipOdds = 15;       // of a draw 1..99
constexpr float kDirectionFlipBelow = 0.5f;  // angleLine
constexpr float kAuraGain = 2.5f;
}  // namespace

void SceneDeviceMainNew::UpdateLive() {
    UpdateNeedle({.threshold = 0.03f, .moving = 0.5f, .still = 0.2f});
    UpdateDirection();
    DeviceAuraMain& aura = *Item_DeviceAura;
    aura.angle = aura.isOn ? Item_Arrow->angle * kAuraGain * aura.aura + AuraTremble() : AuraTremble();
    SetAuraRotation();
}

// Every 10 s of live time a draw may flip the aura's side, while the main needle is in the
// lower half of the scale, as the server-tuned meter does.
void SceneDeviceMainNew::UpdateDirection() {
    _direcitonTimer -= GetEngine().GetClock().DeltaTime();
    if (_direcitonTimer >= 0) return;
    _direcitonTimer = kDirectionSeconds;
    const int draw = GetEngine().GetRandom().Range(1, 100);
    if (draw <= kDirectionFlipOdds && Item_Arrow->angleLine < kDirectionFlipBelow) {
        Item_DeviceAura->aura = -Item_DeviceAura->aura;
    }
}

}  // namespace ecto
