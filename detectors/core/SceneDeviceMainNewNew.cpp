#include "detectors/core/SceneDeviceMainNewNew.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "detectors/core/EmfSounds.h"
#include "detectors/core/NotificationBadge.h"
#include "detectors/core/RandomWalk.h"
#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/core/Engine.h"
#include "sound/ManagerSounds.h"

namespace ecto {

namespace {
using emf::kSoundBeep, emf::kSoundHum, emf::kSoundOff, emf::kSoundOn;

constexpr float kReadingMin = -50, kReadingMax = 50;
constexpr double kUprightAngle = 315;  // z angle of reading 0
constexpr double kDegreesPerUnit = 0.9;
constexpr float kStartShowSeconds = 2.3f;
constexpr int kDirectionFlipOdds = 15;  // of a draw 1..99
constexpr float kMotionThreshold = 0.03f;
constexpr float kAuraGain = 2.5f, kAuraTremble = 1.5f;
constexpr float kSwingBackSeconds = 0.25f;
constexpr float kLedStepSeconds = 0.1f, kBlinkGapSeconds = 0.61f;
constexpr float kBlinkInSeconds = 0.15f, kBlinkHoldSeconds = 0.1f, kBlinkOutSeconds = 0.15f;
constexpr float kLedOffSeconds = 0.2f;
// Each switch-on makes two blink chains per LED and three blinks per chain.
constexpr size_t kShowSequences = SceneDeviceMainNewNew::kLeds * 2 * 4;
}  // namespace

SceneDeviceMainNewNew::SceneDeviceMainNewNew() { _arraySeq.reserve(kShowSequences); }

// ---- life and power ------------------------------------------------------------------------

void SceneDeviceMainNewNew::OnFirstFrame() { NotificationBadge::Setup(GetEngine(), CG_Notification.Get()); }

void SceneDeviceMainNewNew::Init() {
    AssertWired();
    deviceState = DeviceState::OFF;
    DeviceBase::TurnOff();
    ResetParams();
}

void SceneDeviceMainNewNew::ResetParams() {
    Random& random = GetEngine().GetRandom();
    ArrowAngle(kReadingMin);
    _prevRandNumber = random.Range(1, 1000);
    for (int i = 0; i < kLeds; ++i) SetLedOpacity(i, 0);
    _arrowRotation = 0;
    _startAnimation = true;
    _startAnimationPlaying = false;
    const DataParamsMainDevice& tuning = DataParamsMainDevice::Of(GetEngine());
    _gravity = tuning.GetBand(0).gravity;
    _multiplier = tuning.GetBand(0).multiplier;
    _beepDelay = tuning.BeepDelay(0);
    _timer = 0;
    _prevRotaiton = 0;
    _currentRotation = 0;
    _accelerationMultiplier = tuning.accelerometerpower2();
    _activeTimer = walk::kWarmUpSeconds;
    _direcitonTimer = walk::kDirectionSeconds;
    _active = true;
    _aura = 1;
    isOn = false;
    _auraOn = false;
    if (SceneObject* glow = _spriteButtonGlow.Get()) glow->SetActive(false);
}

void SceneDeviceMainNewNew::TurnOn() {
    if (deviceState != DeviceState::OFF) return;
    ResetParams();
    if (ButtonOnOff* button = Button_OnOff.Get()) button->TurnOn();
    ManagerSounds::PlayBackground(kSoundHum);
    ManagerSounds::PlayEffect(kSoundOn, false);
    deviceState = DeviceState::ON;
}

void SceneDeviceMainNewNew::TurnOff() {
    _auraOn = false;
    if (deviceState == DeviceState::OFF) return;
    Engine& engine = GetEngine();
    TweenSystem& tweens = engine.Tweens();
    engine.GetLog().Write("---------");
    SwingAuraHome();
    if (SceneObject* glow = _spriteButtonGlow.Get()) glow->SetActive(false);
    ManagerSounds::StopSound(kSoundHum);
    ManagerSounds::PlayEffect(kSoundOff, false);
    DeviceBase::TurnOff();
    if (ButtonOnOff* button = Button_OnOff.Get()) button->TurnOff();
    DiodeOff();
    _realAngle = minAngle;
    if (SceneObject* arrow = _spriteArrow.Get()) {
        tweens.KillTarget(*arrow);
        tweens.Start(Rotate(*arrow, 360, kSwingBackSeconds, RotateMode::Shortest));
    }
    _startAnimation = true;
    deviceState = DeviceState::OFF;
}

float SceneDeviceMainNewNew::ArrowAngle() const {
    // In double, so readings on the band edges (-40, -20, 0, 20, 40) come back exactly.
    return static_cast<float>((kUprightAngle - _realAngle) / kDegreesPerUnit);
}

void SceneDeviceMainNewNew::ArrowAngle(float v) {
    _realAngle = static_cast<float>(kUprightAngle - kDegreesPerUnit * v);
    if (SceneObject* arrow = _spriteArrow.Get()) arrow->transform.SetRotation(_realAngle);
}

float SceneDeviceMainNewNew::ArrowLittleAngle() const {
    const SceneObject* aura = _spriteArrowSmall.Get();
    return aura ? aura->transform.Rotation() : 0;
}

void SceneDeviceMainNewNew::ArrowLittleAngle(float v) {
    if (SceneObject* aura = _spriteArrowSmall.Get()) aura->transform.SetRotation(v);
}

int SceneDeviceMainNewNew::BandOf(float reading) {
    if (reading > 40) return 5;
    if (reading > 20) return 4;
    if (reading > 0) return 3;
    if (reading > -20) return 2;
    if (reading > -40) return 1;
    return 0;
}

// ---- the per-frame update ------------------------------------------------------------------

void SceneDeviceMainNewNew::OnFrame() {
    if (deviceState != DeviceState::ON) return;
    const float dt = GetEngine().GetClock().DeltaTime();
    UpdateDirection(dt);
    if (_startAnimation) DiodeSequence();
    if (_startAnimationPlaying) return;  // frozen during the start-up show
    walk::ClampImpulse(_arrowRotation);
    if (walk::BeepDue(_timer, _beepDelay, dt)) ManagerSounds::PlayEffect(kSoundBeep, false);
    DiodeOn();
    ArrowAngle(MoveNeedle(ArrowAngle()));
    Kick();
    walk::WarmUp(_active, _activeTimer, dt);
    UpdateMotion();
    UpdateAura();
}

// The aura needle may change sides only while the main needle is in the lower half, where the
// aura needle is not deflected, so it never jumps across its face.
void SceneDeviceMainNewNew::UpdateDirection(float dt) {
    if (!walk::DirectionDue(_direcitonTimer, dt)) return;
    if (walk::FlipDraw(GetEngine().GetRandom(), kDirectionFlipOdds) && ArrowAngle() < 0) _aura = -_aura;
}

// Noise and impulse move the reading; gravity pulls the impulse down; at the bottom stop the
// needle trembles just above it instead of resting.
float SceneDeviceMainNewNew::MoveNeedle(float reading) {
    Random& random = GetEngine().GetRandom();
    const float noise = walk::Noise(random);
    float v = std::min(reading + _arrowRotation * _accelerationMultiplier + noise, kReadingMax);
    walk::Gravity(_arrowRotation, _gravity);
    if (v < kReadingMin) v = kReadingMin + random.Range(1.0f, 2.5f);
    return v;
}

// Two successive draws that fall close together kick the impulse up, the closer the harder.
void SceneDeviceMainNewNew::Kick() {
    const int32_t limit = DataParamsMainDevice::Of(GetEngine()).differencelimit();
    if (int32_t shortfall = walk::KickShortfall(GetEngine().GetRandom(), _randNumber, _prevRandNumber, limit))
        _arrowRotation += _multiplier * static_cast<float>(shortfall);
    ++_frameCounter;
}

// Every 15th frame after the warm-up, the change of z between two frames decides whether the
// phone counts as moving (strong gain) or still (weak gain), both read live from the set.
void SceneDeviceMainNewNew::UpdateMotion() {
    walk::SampleMotion(_prevRotaiton, _currentRotation, GetEngine().GetInput().Acceleration().z);
    const DataParamsMainDevice& tuning = DataParamsMainDevice::Of(GetEngine());
    const walk::MotionGain gain{
        .threshold = kMotionThreshold, .moving = tuning.accelerometerpower2(), .still = tuning.accelerometerpower1()};
    walk::DecideGain(_frameCounter, _active, _prevRotaiton, _currentRotation, gain, _accelerationMultiplier);
}

void SceneDeviceMainNewNew::UpdateAura() {
    if (!_auraOn) return;
    const float reading = ArrowAngle();
    const float tremble = GetEngine().GetRandom().Range(-kAuraTremble, kAuraTremble);
    ArrowLittleAngle(reading > 0 ? tremble + reading * kAuraGain * static_cast<float>(_aura) : tremble);
}

// ---- LEDs ----------------------------------------------------------------------------------

void SceneDeviceMainNewNew::DiodeOn() {
    const int band = BandOf(ArrowAngle());
    // A zero in the set means "keep what the band before had".
    const DataParamsMainDevice& tuning = DataParamsMainDevice::Of(GetEngine());
    if (float g = tuning.Gravity(band); g != 0) _gravity = g;
    if (float m = tuning.Multiplier(band); m != 0) _multiplier = m;
    _beepDelay = tuning.BeepDelay(band);
    for (int i = 0; i < kLeds; ++i) SetLedOpacity(i, i < band ? 1.0f : 0.0f);
}

void SceneDeviceMainNewNew::DiodeSequence() {
    _startAnimation = false;
    _startAnimationPlaying = true;
    for (int i = 0; i < kLeds; ++i) {
        const float delay = static_cast<float>(i) * kLedStepSeconds;
        if (SpriteRenderer* body = _arrayDiodeOn[i].Get()) DiodAnimate(*body, delay);
        if (SpriteRenderer* glow = _arrayDiodeGlow[i].Get()) DiodAnimate(*glow, delay);
    }
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.Kill(_sStarting);
    _sStarting = tweens.NewSequence(*this);
    tweens.AppendInterval(_sStarting, kStartShowSeconds);
    tweens.AppendCallback(_sStarting, *this, [this] { _startAnimationPlaying = false; });
}

// Three blinks, each started 0.61 s after the one before (a blink lasts 0.4 s).
void SceneDeviceMainNewNew::DiodAnimate(SpriteRenderer& sp, float delay) {
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTarget(sp);
    SequenceHandle s = tweens.NewSequence(sp);
    Ref<SpriteRenderer> led = &sp;
    auto blink = [this, led] {
        if (SpriteRenderer* target = led.Get()) DiodBlink(*target);
    };
    // The chain lives on the LED but calls back into the meter: the meter owns the callbacks.
    tweens.AppendInterval(s, delay);
    tweens.AppendCallback(s, *this, blink);
    tweens.AppendInterval(s, kBlinkGapSeconds);
    tweens.AppendCallback(s, *this, blink);
    tweens.AppendInterval(s, kBlinkGapSeconds);
    tweens.AppendCallback(s, *this, blink);
    _arraySeq.push_back(s);
}

void SceneDeviceMainNewNew::DiodBlink(SpriteRenderer& sp) {
    TweenSystem& tweens = GetEngine().Tweens();
    SequenceHandle s = tweens.NewSequence(sp);
    tweens.Append(s, Fade(sp, 1, kBlinkInSeconds));
    tweens.AppendInterval(s, kBlinkHoldSeconds);
    tweens.Append(s, Fade(sp, 0, kBlinkOutSeconds));
    _arraySeq.push_back(s);
}

void SceneDeviceMainNewNew::DiodeOff() {
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.Kill(_sStarting);
    _sStarting = {};
    for (SequenceHandle s : _arraySeq) tweens.Kill(s);
    _arraySeq.clear();
    for (int i = 0; i < kLeds; ++i) {
        for (SpriteRenderer* sp : {_arrayDiodeGlow[i].Get(), _arrayDiodeOn[i].Get()}) {
            if (!sp) continue;
            tweens.KillTarget(*sp);
            tweens.Start(Fade(*sp, 0, kLedOffSeconds));
        }
    }
}

void SceneDeviceMainNewNew::SwingAuraHome() {
    SceneObject* aura = _spriteArrowSmall.Get();
    if (!aura) return;
    TweenSystem& tweens = GetEngine().Tweens();
    tweens.KillTarget(*aura);
    tweens.Start(Rotate(*aura, 0, kSwingBackSeconds, RotateMode::Shortest));
}

void SceneDeviceMainNewNew::SetLedOpacity(int index, float alpha) {
    if (SpriteRenderer* body = _arrayDiodeOn[index].Get()) body->color = Color::White(alpha);
    if (SpriteRenderer* glow = _arrayDiodeGlow[index].Get()) glow->color = Color::White(alpha);
}

void SceneDeviceMainNewNew::AssertWired() const {
    assert(_arrayDiodeOn.size() >= kLeds && _arrayDiodeGlow.size() >= kLeds &&
           "SceneDeviceMainNewNew needs five LED bodies (_arrayDiodeOn) and five halos (_arrayDiodeGlow)");
    assert(_spriteArrow && _spriteArrowSmall && _spriteButtonGlow && Button_OnOff && CG_Notification &&
           "SceneDeviceMainNewNew needs _spriteArrow, _spriteArrowSmall, _spriteButtonGlow, Button_OnOff and "
           "CG_Notification set in the scene");
}

// ---- click handlers ------------------------------------------------------------------------

void SceneDeviceMainNewNew::Trigget_Click_ButtonOnOff() { TogglePower(deviceState == DeviceState::OFF); }

// Switched off while live, the aura needle swings home as at power-off instead of staying
// where the last frame left it; switched on, the update drives it again from the next frame.
void SceneDeviceMainNewNew::Trigger_Click_ButtonAuraOnOff() {
    _auraOn = !_auraOn;
    if (SceneObject* aura = _spriteArrowSmall.Get(); aura && deviceState == DeviceState::ON) {
        if (_auraOn)
            GetEngine().Tweens().KillTarget(*aura);
        else
            SwingAuraHome();
    }
    SceneObject* glow = _spriteButtonGlow.Get();
    if (!glow) return;
    if (!_auraOn) GetEngine().Tweens().KillTarget(*glow);
    glow->SetActive(_auraOn);
}

void SceneDeviceMainNewNew::Trigget_Click_ButtonSugest() { SwitchOffAndRequest("Rate"); }

void SceneDeviceMainNewNew::Trigget_Click_ButtonShare() { SwitchOffAndRequest("Share"); }

void SceneDeviceMainNewNew::Trigget_Click_ButtonGoToShop() { SwitchOffToShop(CG_Notification.Get()); }

}  // namespace ecto
