/*
 * Runs a detector whose reading is a random walk, nudged by device motion. Power moves from OFF
 * through STARTING to ON, and only in ON does the per-frame update run. Each frame moves the main
 * needle, and the needle's position then sets the lit LEDs, the beep interval and the strength of
 * the walk's forces, so the reading feeds back into its own motion. The aura needle, when switched
 * on, follows the main one to a side that can flip at random.
 */
#include "detectors/core/SceneDeviceMain.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

#include "detectors/core/EmfSounds.h"
#include "detectors/core/NotificationBadge.h"
#include "detectors/core/RandomWalk.h"
#include "platform/core/Engine.h"
#include "sound/ManagerSounds.h"

namespace ecto {

namespace {
using emf::kSoundBeep, emf::kSoundHum, emf::kSoundOff, emf::kSoundOn;

// Leaves room for the LED wave: with five LEDs at default times the last one starts at 0.4 s and
// finishes its third blink at 0.4 + 1.3 + 0.35 = 2.05 s, before live readings take over the row.
constexpr float kStartUpSeconds = 2.3f;
constexpr int kDirectionFlipOdds = 18;       // of a draw 1..99
constexpr float kDirectionFlipAbove = 0.5f;  // angleLine
constexpr float kAuraGain = 2.5f, kAuraTremble = 1.5f;
constexpr float kAuraFollowsAbove = 0.3f;  // angleLine
constexpr float kAuraOppositeLimit = 2;    // degrees the aura needle may go against its side
constexpr int kMaxLevel = 5;
}  // namespace

// ---- life and power ------------------------------------------------------------------------

void SceneDeviceMain::OnFirstFrame() { NotificationBadge::Setup(GetEngine(), CG_Notification.Get()); }

void SceneDeviceMain::Init() {
    AssertWired();
    deviceState = DeviceState::OFF;
    // The base version is called by name because it only clears isOn; this class's own TurnOff
    // would also play the switch-off effect.
    DeviceBase::TurnOff();
    if (Item_DeviceAura) Item_DeviceAura->TurnOff();
    if (Button_OnOff) Button_OnOff->TurnOff();
    ResetArrow(false);
    if (Item_Diods) Item_Diods->ResetTurnOffDiods();
}

void SceneDeviceMain::TurnOn() {
    // A second call while starting or on would launch another wave and another start-up routine,
    // so only OFF passes.
    if (deviceState != DeviceState::OFF) return;
    deviceState = DeviceState::STARTING;
    ResetParams();
    if (Button_OnOff) Button_OnOff->TurnOn();
    ManagerSounds::PlayBackground(kSoundHum);
    ManagerSounds::PlayEffect(kSoundOn, false);
    if (Item_Diods) Item_Diods->Activate();
    _routineTurnOn = GetEngine().StartRoutine(*this, DelayTurnOn(kStartUpSeconds));
}

void SceneDeviceMain::TurnOff() {
    // Switching off during start-up must cancel the pending routine, or it would set the state to
    // ON after the detector had been turned off. Index 0 means none is pending.
    if (_routineTurnOn.index != 0) {
        GetEngine().StopRoutine(_routineTurnOn);
        _routineTurnOn = {};
    }
    // Leaving ON also stops OnFrame from moving the needle, so the swing started by ToDefault
    // below has it to itself.
    deviceState = DeviceState::OFF;
    DeviceBase::TurnOff();
    if (Item_DeviceAura) Item_DeviceAura->TurnOff();
    if (Button_OnOff) Button_OnOff->TurnOff();
    if (Item_Arrow) Item_Arrow->ToDefault();
    if (Item_Diods) Item_Diods->FadeOutAll();
    ManagerSounds::StopSound(kSoundHum);
    ManagerSounds::PlayEffect(kSoundOff, false);
}

void SceneDeviceMain::ResetArrow(bool anim) {
    if (!Item_Arrow) return;
    if (anim)
        Item_Arrow->ToDefault();
    else
        Item_Arrow->SetAngle(Item_Arrow->angleMin);
}

Routine SceneDeviceMain::DelayTurnOn(float delay) {
    co_await WaitSeconds{delay};
    // The handle is dropped as the routine finishes, so a later TurnOff does not try to stop it.
    _routineTurnOn = {};
    deviceState = DeviceState::ON;
}

void SceneDeviceMain::ResetParams() {
    Random& random = GetEngine().GetRandom();
    _differenceLimit = 150;
    _activeTimer = walk::kWarmUpSeconds;
    _gravity = 0.09f;
    _beepDelay = 1;
    _multiplier = 0.004f;
    _prevRotaiton = _currentRotation = _timer = _arrowRotation = 0;
    _accelerationMultiplier = 0.5f;
    _active = true;
    // Gives the first live frame a real draw to compare with, instead of a leftover from the
    // previous session.
    _prevRandNumber = random.Range(1, 1000);
    _direcitonTimer = walk::kDirectionSeconds;
    // The upper bound is exclusive, so the draw is 1 or 2 and each side is equally likely.
    const bool right = random.Range(1, 3) == 1;
    if (Item_DeviceAura) Item_DeviceAura->aura = right ? 1.0f : -1.0f;
}

// ---- the per-frame update ------------------------------------------------------------------

void SceneDeviceMain::OnFrame() {
    if (deviceState != DeviceState::ON) return;
    if (!Item_Arrow || !Item_Diods || !Item_DeviceAura) return;  // AssertWired has said so
    UpdateLive();
}

void SceneDeviceMain::UpdateLive() {
    UpdateNeedle({.threshold = 0.024f, .moving = 0.55f, .still = 0.17f});
    DeviceAuraMain& aura = *Item_DeviceAura;
    if (!aura.isOn) return;
    // The direction timer runs only while the aura needle is on, and flips only past half scale.
    Engine& engine = GetEngine();
    // The order of the tests matters: the flip draw is made only when the timer is due, but before
    // the scale is checked, so a low reading still uses up a random number.
    if (walk::DirectionDue(_direcitonTimer, engine.GetClock().DeltaTime()) &&
        walk::FlipDraw(engine.GetRandom(), kDirectionFlipOdds) && Item_Arrow->angleLine > kDirectionFlipAbove)
        aura.aura = -aura.aura;
    // Below 0.3 of the scale the aura needle only trembles; above, it follows the main needle
    // magnified, and never goes more than 2 degrees against its side.
    if (Item_Arrow->angleLine > kAuraFollowsAbove) {
        // For example, a main angle of -40 gives -100 for side +1 and +100 for side -1, each
        // within 1.5 degrees of tremble. The limits below act only when the result lands on the
        // wrong side of zero.
        float a = Item_Arrow->angle * kAuraGain * aura.aura + AuraTremble();
        if (aura.aura < 0 && a < -kAuraOppositeLimit)
            a = -kAuraOppositeLimit;
        else if (aura.aura > 0 && a > kAuraOppositeLimit)
            a = kAuraOppositeLimit;
        aura.angle = a;
    } else {
        aura.angle = AuraTremble();
    }
    SetAuraRotation();
}

// One step of the walk. The order carries meaning: the beep check uses the interval chosen on the
// previous frame, while UpdateDiodsOn sets the gravity and kick multiplier used further down. A
// kick added here moves the needle on the next frame, after ClampImpulse has bounded it.
void SceneDeviceMain::UpdateNeedle(const walk::MotionGain& gain) {
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    const float dt = engine.GetClock().DeltaTime();
    walk::ClampImpulse(_arrowRotation);
    if (walk::BeepDue(_timer, _beepDelay, dt)) ManagerSounds::PlayEffect(kSoundBeep, false);
    UpdateDiodsOn();
    // A positive impulse lowers the z angle, which raises the reading.
    Item_Arrow->AddAngle(walk::Noise(random) - _arrowRotation * _accelerationMultiplier);
    walk::Gravity(_arrowRotation, _gravity);
    // Draws of 400 and 450 differ by 50, which is 100 short of the limit of 150; at a multiplier
    // of 0.004 that adds 0.4 to the impulse.
    if (int32_t shortfall = walk::KickShortfall(random, _randNumber, _prevRandNumber, _differenceLimit))
        IncreaseSpeed(shortfall);
    ++_frameCounter;
    // The warm-up is counted down before the gain decision, so the frame that ends it can already
    // choose a gain. Until then the 0.5 from ResetParams applies.
    walk::WarmUp(_active, _activeTimer, dt);
    Acceleration(engine.GetInput().Acceleration().z);
    walk::DecideGain(_frameCounter, _active, _prevRotaiton, _currentRotation, gain, _accelerationMultiplier);
}

void SceneDeviceMain::UpdateDiodsOn() {
    ItemDiods& diods = *Item_Diods;
    // One more step than there are LEDs, so the lowest band lights none. With five LEDs a step is
    // 1/6: a reading of 0.6 gives 3.6, hence three LEDs, and full scale is held to level 5.
    const float step = 1.0f / static_cast<float>(diods.arrayDiods.size() + 1);
    const int a = static_cast<int>(Item_Arrow->angleLine / step);
    const int k = std::clamp(a, 0, kMaxLevel);
    diods.TurnOnDiods(k);
    SetArrowParams(k);
}

// Tunes the walk for the current level. Higher levels beep faster and get weaker kicks, which
// makes the top of the scale harder to hold. Levels 0 and 1 leave _multiplier unchanged, so it
// keeps the value from ResetParams or from the last higher level.
void SceneDeviceMain::SetArrowParams(int index) {
    switch (index) {
        case 0:
        case 1:
            _gravity = 0.085f;
            _beepDelay = 0.8f;
            break;
        case 2:
            _gravity = 0.07f;
            _multiplier = 0.0035f;
            _beepDelay = 0.6f;
            break;
        case 3:
            _gravity = 0.075f;
            _multiplier = 0.003f;
            _beepDelay = 0.6f;
            break;
        case 4:
            _gravity = 0.075f;
            _multiplier = 0.0025f;
            _beepDelay = 0.4f;
            break;
        case 5:
            _gravity = 0.09f;
            _multiplier = 0.002f;
            _beepDelay = 0.2f;
            break;
        default:
            break;
    }
}

void SceneDeviceMain::IncreaseSpeed(int diff) { _arrowRotation += _multiplier * static_cast<float>(diff); }

// Despite their names, the two fields hold the last two accelerometer z samples, whose difference
// decides whether the device counts as moving.
void SceneDeviceMain::Acceleration(float z) { walk::SampleMotion(_prevRotaiton, _currentRotation, z); }

void SceneDeviceMain::SetAceleration(float z) { Acceleration(z); }

float SceneDeviceMain::AuraTremble() { return GetEngine().GetRandom().Range(-kAuraTremble, kAuraTremble); }

void SceneDeviceMain::SetAuraRotation() {
    DeviceAuraMain& aura = *Item_DeviceAura;
    if (SceneObject* needle = aura.TR_Arrow.Get()) needle->transform.SetRotation(aura.angle);
}

void SceneDeviceMain::AssertWired() const {
    assert(Item_Diods && Item_DeviceAura && Button_OnOff && Item_Arrow && CG_Notification &&
           "SceneDeviceMain needs Item_Diods, Item_DeviceAura, Button_OnOff, Item_Arrow and CG_Notification "
           "set in the scene");
}

// ---- click handlers ------------------------------------------------------------------------

void SceneDeviceMain::Trigget_Click_ButtonOnOff() { TogglePower(deviceState == DeviceState::OFF); }

void SceneDeviceMain::Trigger_Click_ButtonAuraOnOff() {
    if (!Item_DeviceAura) return;
    if (Item_DeviceAura->isOn)
        Item_DeviceAura->TurnOff();
    else
        Item_DeviceAura->TurnOn();
}

void SceneDeviceMain::Trigget_Click_ButtonSugest() { SwitchOffAndRequest("Rate"); }

void SceneDeviceMain::Trigget_Click_ButtonShare() { SwitchOffAndRequest("Share"); }

void SceneDeviceMain::Trigget_Click_ButtonGoToShop() { SwitchOffToShop(CG_Notification.Get()); }

}  // namespace ecto
