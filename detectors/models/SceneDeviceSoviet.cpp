#include "detectors/models/SceneDeviceSoviet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "app/base/Common.h"
#include "detectors/core/EmfSounds.h"
#include "detectors/core/RandomWalk.h"
#include "platform/core/Engine.h"
#include "services/ManagerAds.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"

namespace ecto {

namespace {
// Made once, so a live frame's beep builds no string: "soviet_beep_" + the mode.
const std::string kBeeps[SceneDeviceSoviet::kModes] = {std::string{SoundNamed("soviet_beep_0")},
                                                       std::string{SoundNamed("soviet_beep_1")},
                                                       std::string{SoundNamed("soviet_beep_2")}};
const std::string kSwitchToggle{SoundNamed("sovietswitch1")};
const std::string kSwitchRotary{SoundNamed("sovietswitch2")};

constexpr float kRest = -120, kFullScale = 120;
constexpr float kAuraLimit = 130, kAuraGain = 2.5f, kAuraTremble = 1.5f;
constexpr int kDirectionFlipOdds = 15;  // of a draw 1..99
constexpr float kMotionThreshold = 0.03f, kGainMoving = 0.5f, kGainStill = 0.2f;
constexpr float kLampFade = 0.15f, kLampsOffFade = 0.2f;
constexpr float kWaveStep = 0.1f, kFlash = 0.1f, kFlashGap = 0.6f;
constexpr float kSwingDelay = 1.8f, kSwingSeconds = 0.35f, kShowSeconds = 2.2f;
constexpr float kReturnSeconds = 0.25f, kDropStageSeconds = 0.15f;
constexpr float kAtRest = 0.01f;        // degrees: closer to the stop than this counts as resting on it
constexpr int32_t kMemorySeconds = 21;  // more than 20 whole seconds: the mode starts afresh
constexpr int kFreshMax = 39, kResumeSpread = 15;

TweenOptions Linear(TweenOptions o = {}) { return WithEase(Ease::Linear, std::move(o)); }
}  // namespace

SceneDeviceSoviet::SceneDeviceSoviet() { _waveTimers.reserve(kMaxLamps); }

// ---- life and power ------------------------------------------------------------------------

void SceneDeviceSoviet::Init() {
    AssertWired();
    _updateOn = true;
    Reset();  // draws _prevRandNumber first
    _aura = GetEngine().GetRandom().Range(0, 2) == 1 ? 1 : -1;
    _waveTimers.assign(arrayItemDiods.size(), TweenHandle{});
}

void SceneDeviceSoviet::ResetContent() { Reset(); }

// What Init and ResetContent share (all but _updateOn and _aura); it touches no needle, lamp,
// button or slider.
void SceneDeviceSoviet::Reset() {
    _prevRandNumber = GetEngine().GetRandom().Range(1, 1000);
    _startAnimation = true;
    _startAnimationPlaying = false;
    _active = true;
    _mode = 1;
    _arrowRotation = 0;
    _gravity = 0.09f;
    _multiplier = 0.004f;
    _differenceLimit = 150;
    _accelerationMultiplier = 0.5f;
    _direcitonTimer = walk::kDirectionSeconds;
    _timer = 0;
    _beepDelay = 1;
    _prevRotaiton = 0;
    _currentRotation = 0;
    _currentPercent = 0;
    _time = {};
    _timeFrame = {};
    _percent = {};
    _onBulbs = 0;
    isOn = false;
    auraOn = false;
}

// Without an advertisement, and without stamping the mode; also when already off.
void SceneDeviceSoviet::TurnOff() {
    auraOn = false;
    TweenSystem& tweens = GetEngine().Tweens();
    if (SceneObject* aura = ArrowAura.Get()) tweens.Start(Rotate(*aura, 0, kReturnSeconds), Linear());
    ManagerSounds::StopSound(emf::kSoundHum);
    ManagerSounds::PlayEffect(emf::kSoundOff, false);
    if (ButtonOnOff* button = Button_On.Get()) button->TurnOff();
    StopShow();
    LampsOff();
    TweenNeedle(Cocos2dArrowRotation(), kRest, kReturnSeconds, Linear());
    _startAnimation = true;
    DeviceBase::TurnOff();
}

float SceneDeviceSoviet::Cocos2dArrowRotation() const {
    const SceneObject* arrow = Arrow.Get();
    if (!arrow) return _realAngle;
    const float z = arrow->transform.Rotation();  // [0, 360)
    return -(z > 180 ? z - 360 : z);
}

void SceneDeviceSoviet::Cocos2dArrowRotation(float value) {
    _realAngle = std::clamp(value, kRest, kFullScale);
    if (SceneObject* arrow = Arrow.Get()) arrow->transform.SetRotation(-_realAngle);
}

int32_t SceneDeviceSoviet::LampCount(float r, int32_t held) {
    if (r <= 0) return held;
    if (r <= 5) return 1;
    if (r > 235) return kMaxLamps;
    return std::min(static_cast<int32_t>(r / 30) + 1, kMaxLamps);
}

// z 0 is the fastest pace and 250 the slowest; beyond 250 up to 300 stays slowest, and above
// 300 (just short of a full turn) counts as 0.
float SceneDeviceSoviet::BeepDelayFor(float z) {
    const float a = z > 300 ? 0 : (z > 250 ? 250 : z);
    return a / 250 * 0.8f + 0.2f;
}

// ---- the per-frame update ------------------------------------------------------------------

void SceneDeviceSoviet::OnFrame() {
    if (!_updateOn || !isOn) return;
    const float dt = GetEngine().GetClock().DeltaTime();
    UpdateDirection(dt);
    if (_startAnimation) StartUpShow();
    if (_startAnimationPlaying) return;  // frozen during the start-up show
    walk::ClampImpulse(_arrowRotation);
    if (walk::BeepDue(_timer, _beepDelay, dt)) ManagerSounds::PlayEffect(kBeeps[_mode], false);
    UpdateLamps();
    MoveReading();
    Cocos2dArrowRotation(AngleOf(_currentPercent));
    Kick();
    UpdateMotion();
    UpdateAura();
}

// The aura needle may change sides only while the main needle is left of centre, where the aura
// needle is not deflected, so it never jumps across its face.
void SceneDeviceSoviet::UpdateDirection(float dt) {
    if (!walk::DirectionDue(_direcitonTimer, dt)) return;
    if (walk::FlipDraw(GetEngine().GetRandom(), kDirectionFlipOdds) && _realAngle < 0) _aura = -_aura;
}

// Noise and drive move the reading, gravity pulls the drive down; pushed below 0 the reading
// trembles just above the stop instead of resting on it.
void SceneDeviceSoviet::MoveReading() {
    Random& random = GetEngine().GetRandom();
    _currentPercent += _arrowRotation * _accelerationMultiplier + walk::Noise(random);
    walk::Gravity(_arrowRotation, _gravity);
    if (_currentPercent > 100)
        _currentPercent = 100;
    else if (_currentPercent < 0)
        _currentPercent = random.Range(1.0f, 2.5f);
}

void SceneDeviceSoviet::Kick() {
    const int32_t shortfall =
        walk::KickShortfall(GetEngine().GetRandom(), _randNumber, _prevRandNumber, _differenceLimit);
    _arrowRotation += _multiplier * static_cast<float>(shortfall);
}

void SceneDeviceSoviet::Acceleration(float z) { walk::SampleMotion(_prevRotaiton, _currentRotation, z); }

// A phone that moves between two frames drives the needle harder than one lying still.
void SceneDeviceSoviet::UpdateMotion() {
    Acceleration(GetEngine().GetInput().Acceleration().z);
    _accelerationMultiplier = std::abs(_prevRotaiton - _currentRotation) > kMotionThreshold ? kGainMoving : kGainStill;
}

void SceneDeviceSoviet::UpdateAura() {
    if (!auraOn) return;
    const float v = GetEngine().GetRandom().Range(-kAuraTremble, kAuraTremble);
    const float angle =
        _realAngle > 0 ? std::clamp(v + _realAngle * kAuraGain * static_cast<float>(_aura), -kAuraLimit, kAuraLimit)
                       : v;
    if (SceneObject* aura = ArrowAura.Get()) aura->transform.SetRotation(angle);
}

// ---- lamps and the start-up show -------------------------------------------------------------

void SceneDeviceSoviet::UpdateLamps() {
    if (const SceneObject* knob = FakeRotator.Get()) _beepDelay = BeepDelayFor(knob->transform.Rotation());
    const int32_t before = _onBulbs;
    _onBulbs = LampCount(_realAngle + 120, before);
    if (_onBulbs == before) return;
    for (size_t i = 0; i < arrayItemDiods.size(); ++i) {
        ItemSovietDiod* lamp = arrayItemDiods[i].Get();
        if (!lamp) continue;
        if (static_cast<int32_t>(i) + 1 <= _onBulbs)
            lamp->LightOn(kLampFade);
        else
            lamp->LightOff(kLampFade);
    }
}

// The count goes back to 0 with the lamps, so the next live frame lights the lamps of its
// reading at once (a count held from before would keep them dark until it happened to change).
void SceneDeviceSoviet::LampsOff() {
    for (const Ref<ItemSovietDiod>& ref : arrayItemDiods)
        if (ItemSovietDiod* lamp = ref.Get()) lamp->LightOff(kLampsOffFade);
    _onBulbs = 0;
}

// Lamp wave, first reading, the needle's swing to it, and live after 2.2 s.
void SceneDeviceSoviet::StartUpShow() {
    _startAnimation = false;
    _startAnimationPlaying = true;
    TweenSystem& tweens = GetEngine().NumberTweens();
    tweens.Kill(_showTimer);  // a show started over replaces the one still running
    tweens.Kill(_needleSwing);
    StartLampWave();
    _currentPercent = FirstReading();
    // The swing starts from wherever the needle stands when it begins (at rest after a drop or
    // a return), not from where it stood when the show began: it lands on the reading's angle,
    // which the live update then takes over without a jump.
    _swingBegun = false;
    const float to = AngleOf(_currentPercent);
    _needleSwing = tweens.Start(Number(*Arrow, 0, 1, kSwingSeconds),
                                Linear({.delay = kSwingDelay, .owner = this, .onUpdate = [this, to](float v) {
                                            if (!_swingBegun) {
                                                _swingFrom = Cocos2dArrowRotation();
                                                _swingBegun = true;
                                            }
                                            Cocos2dArrowRotation(_swingFrom + (to - _swingFrom) * v);
                                        }}));
    _showTimer = tweens.Start(Number(Object(), 0, 1, kShowSeconds),
                              Linear({.owner = this, .onComplete = [this] { _startAnimationPlaying = false; }}));
}

// Lamp i flashes at i x 0.1 s and again 0.6 s later; each flash lasts 0.2 s. The timers run on
// the lamps' own objects, so a lamp's own operations stop them as well.
void SceneDeviceSoviet::StartLampWave() {
    TweenSystem& tweens = GetEngine().NumberTweens();
    for (size_t i = 0; i < arrayItemDiods.size(); ++i) {
        ItemSovietDiod* lamp = arrayItemDiods[i].Get();
        if (!lamp) continue;
        tweens.Kill(_waveTimers[i]);
        const auto index = static_cast<int32_t>(i);
        _waveTimers[i] = tweens.Start(Number(lamp->Object(), 0, 1, kWaveStep * static_cast<float>(i)),
                                      Linear({.owner = this, .onComplete = [this, index] { FlashThenWait(index); }}));
    }
}

void SceneDeviceSoviet::FlashThenWait(int32_t index) {
    ItemSovietDiod* lamp = arrayItemDiods[static_cast<size_t>(index)].Get();
    if (!lamp) return;
    lamp->Blink(kFlash);
    Ref<ItemSovietDiod> ref = lamp;
    _waveTimers[static_cast<size_t>(index)] =
        GetEngine().NumberTweens().Start(Number(lamp->Object(), 0, 1, kFlashGap), Linear({.onComplete = [ref] {
                                             if (ItemSovietDiod* l = ref.Get()) l->Blink(kFlash);
                                         }}));
}

// Within 20 whole seconds of leaving the mode, near its old reading; later (and at the first
// start, every stamp being 0) afresh between 0 and 39.
float SceneDeviceSoviet::FirstReading() {
    Engine& engine = GetEngine();
    const int32_t now = Common::TimeCurrent(engine.GetClock());
    // The wall clock alone would count a clock moved back as time not yet passed; the frame
    // time alone would not count a night in the background. Either one past 20 s forgets.
    const bool forgotten =
        now - _time[_mode] >= kMemorySeconds || engine.GetClock().Time() - _timeFrame[_mode] >= kMemorySeconds;
    if (forgotten) return static_cast<float>(engine.GetRandom().Range(0, kFreshMax + 1));
    const int spread = engine.GetRandom().Range(-kResumeSpread, kResumeSpread);
    return std::clamp(_percent[_mode] + static_cast<float>(spread), 0.0f, 100.0f);
}

// A switch-off ends the show: its timer, the pending swing and the lamp wave stop, and a lamp
// still glowing from a flash fades out with the others.
void SceneDeviceSoviet::StopShow() {
    TweenSystem& tweens = GetEngine().NumberTweens();
    tweens.Kill(_showTimer);
    tweens.Kill(_needleSwing);
    for (size_t i = 0; i < arrayItemDiods.size(); ++i) {
        tweens.Kill(_waveTimers[i]);
        ItemSovietDiod* lamp = arrayItemDiods[i].Get();
        if (lamp && !lamp->isOn && lamp->alphaValue > 0) lamp->FadeOut(kLampsOffFade);
    }
}

// ---- the needle ------------------------------------------------------------------------------

void SceneDeviceSoviet::TweenNeedle(float from, float to, float seconds, TweenOptions options) {
    SceneObject* arrow = Arrow.Get();
    if (!arrow) return;
    options.owner = this;
    options.onUpdate = [this](float v) { Cocos2dArrowRotation(v); };
    GetEngine().NumberTweens().Start(Number(*arrow, from, to, seconds), std::move(options));
}

// High on the scale the needle falls in two stages, each at 0.15 s per 120 degrees; lower down
// it drops straight to rest in 0.25 s.
void SceneDeviceSoviet::DropNeedle() {
    const float f = Cocos2dArrowRotation();
    if (_realAngle <= 90) {
        TweenNeedle(f, kRest, kReturnSeconds, {});
        return;
    }
    TweenNeedle(f, 0, f * kDropStageSeconds / 120,
                {.onComplete = [this] { TweenNeedle(Cocos2dArrowRotation(), kRest, kDropStageSeconds, {}); }});
}

void SceneDeviceSoviet::StampMode(int32_t mode) {
    const Clock& clock = GetEngine().GetClock();
    _time[mode] = Common::TimeCurrent(clock);
    _timeFrame[mode] = clock.Time();
    _percent[mode] = _currentPercent;
}

void SceneDeviceSoviet::StopAllTweensOn(SceneObject* object) {
    if (!object) return;
    GetEngine().Tweens().KillAllOn(*object);
    GetEngine().NumberTweens().KillAllOn(*object);
}

void SceneDeviceSoviet::AssertWired() const {
    assert(Arrow && ArrowAura && Button_On && StateSlider && FakeRotator &&
           "SceneDeviceSoviet needs Arrow, ArrowAura, Button_On, StateSlider and FakeRotator set in the scene");
    assert(!arrayItemDiods.empty() && "SceneDeviceSoviet needs its lamps in arrayItemDiods");
}

// ---- handlers --------------------------------------------------------------------------------

void SceneDeviceSoviet::Trigger_ButtonClick_OnOff() {
    isOn = !isOn;
    if (isOn) {
        StopAllTweensOn(ArrowAura.Get());
        StopAllTweensOn(Arrow.Get());
        // Switched on again before the needle got home: it goes on home from where it stands
        // (instead of freezing there), and the show's swing rises from rest.
        if (Cocos2dArrowRotation() > kRest + kAtRest) TweenNeedle(Cocos2dArrowRotation(), kRest, kReturnSeconds, {});
        auraOn = true;
        ManagerSounds::PlayBackground(emf::kSoundHum);
        ManagerSounds::PlayEffect(emf::kSoundOn, false);
        if (ButtonOnOff* button = Button_On.Get()) button->TurnOn();
        return;
    }
    auraOn = false;
    if (ManagerAds* ads = ManagerAds::Instance()) ads->ShowInterstitial("StaticInterstitial");
    if (SceneObject* aura = ArrowAura.Get()) {
        StopAllTweensOn(aura);
        GetEngine().Tweens().Start(Rotate(*aura, 0, kReturnSeconds), Linear());
    }
    if (ButtonOnOff* button = Button_On.Get()) button->TurnOff();
    ManagerSounds::StopSound(emf::kSoundHum);
    ManagerSounds::PlayEffect(emf::kSoundOff, false);
    StopShow();
    LampsOff();
    StopAllTweensOn(Arrow.Get());
    TweenNeedle(Cocos2dArrowRotation(), kRest, kReturnSeconds, {});
    _startAnimation = true;
    StampMode(_mode);
}

void SceneDeviceSoviet::Trigger_SliderChange() {
    const int32_t old = _mode;
    const float value = StateSlider ? StateSlider->Value() : -1;
    if (value == 0) {
        _mode = 0;
        ManagerSounds::PlayEffect(kSwitchToggle, false);
    } else if (value == 1) {
        _mode = 1;
        ManagerSounds::PlayEffect(kSwitchRotary, false);
    } else if (value == 2) {
        _mode = 2;
        ManagerSounds::PlayEffect(kSwitchToggle, false);
    }
    StampMode(old);
    if (_mode == old || !isOn) return;
    LampsOff();
    DropNeedle();
    _startAnimation = true;
    StartUpShow();
}

}  // namespace ecto
