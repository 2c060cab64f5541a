#include "detectors/core/SceneDeviceMainNew.h"

#include "detectors/core/RandomWalk.h"
#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr int kDirectionFlipOdds = 15;  // of a draw 1..99
// The aura needle's swing at full scale (the main needle's reading 1), to the side `aura` picks.
constexpr float kAuraFullScale = 112.5f;
constexpr float kAuraTremble = 1.5f;
}  // namespace

void SceneDeviceMainNew::UpdateLive() {
    UpdateNeedle({.threshold = 0.03f, .moving = 0.5f, .still = 0.2f});
    UpdateDirection();
    DeviceAuraMain& aura = *Item_DeviceAura;
    aura.angle = aura.isOn ? AuraSwing() + AuraTremble() : AuraTremble();
    SetAuraRotation();
}

// At rest the aura needle stands at its centre; it swings with the main needle's reading, the
// way the main needle turns (clockwise) for aura +1 and the other way for -1.
float SceneDeviceMainNew::AuraSwing() const { return -Item_Arrow->angleLine * kAuraFullScale * Item_DeviceAura->aura; }

// Every 10 s of live time a draw may flip the aura's side, but only where the flip cannot be
// seen: with the aura switched off, or with the main needle so near its rest that the swing is
// no larger than the needle's tremble.
void SceneDeviceMainNew::UpdateDirection() {
    Engine& engine = GetEngine();
    if (!walk::DirectionDue(_direcitonTimer, engine.GetClock().DeltaTime())) return;
    const bool unseen = !Item_DeviceAura->isOn || Item_Arrow->angleLine * kAuraFullScale <= kAuraTremble;
    if (walk::FlipDraw(engine.GetRandom(), kDirectionFlipOdds) && unseen)
        Item_DeviceAura->aura = -Item_DeviceAura->aura;
}

}  // namespace ecto
