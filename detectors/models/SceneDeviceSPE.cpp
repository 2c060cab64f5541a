#include "detectors/models/SceneDeviceSPE.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/base/Common.h"
#include "detectors/core/RandomWalk.h"
#include "platform/core/Engine.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"

namespace ecto {

namespace {
// Sound names, made once so a live frame builds no string.
const std::string kSoundBackground{SoundNamed("background_SPE")};
const std::string kBeeps[2] = {std::string{SoundNamed("spe_beep_0")}, std::string{SoundNamed("spe_beep_1")}};

// Matches the delay formula in OnFrame at a reading of 0: (1 - 0) * 0.4 + 0.1 = 0.5 s.
constexpr float kRestDelay = 0.5f;
constexpr float kGravity = 0.08f, kMultiplier = 0.004f;
constexpr int32_t kDifferenceLimit = 165;
constexpr float kReadingMin = 1, kReadingMax = 99;
constexpr float kMotionThreshold = 0.03f, kMotionGain = 0.7f;
constexpr float kWingSeconds = 0.5f, kWingCloseSeconds = 0.2f;
// Degrees. The ghost rules divide the wide, near and detected angles by the wing mode; the narrow
// angle is used as it stands.
constexpr float kNarrowAngle = 17, kWideAngle = 35, kNearAngle = 60, kDetectedAngle = 90;
constexpr float kFlashSeconds = 0.5f, kShowPauseSeconds = 0.5f;
constexpr int32_t kFlashes = 3;
constexpr float kSwipePixels = 70;
constexpr int32_t kMemorySeconds = 21;  // a mode left this long ago starts afresh
constexpr float kRecallSpread = 15;     // percent either way
constexpr float kFreshMin = 1, kFreshMax = 50;
constexpr float kKnobSeconds = 0.1f, kKnobReach = 56;
}  // namespace

// ---- class-wide state ------------------------------------------------------------------------

SceneDeviceSPE::Shared& SceneDeviceSPE::SharedOf(Engine& engine) { return engine.Record<Shared>(); }

// ---- life and power --------------------------------------------------------------------------

void SceneDeviceSPE::Remove() {
    if (Canvas* c = Canvas_Background.Get()) GetEngine().Destroy(c->Object());
    GetEngine().Destroy(Object());
}

void SceneDeviceSPE::Init() {
    _updateOn = _touch = _ghostNear = _ghostDetected = _active = false;
    if (ItemWings* wings = Item_Wings.Get()) wings->Init();
    Sh()._wingsMode = 0;
    Sh()._diodeDelayTime = kRestDelay;
    _arrowRotation = 0;
    _gravity = kGravity;
    _multiplier = kMultiplier;
    _differenceLimit = kDifferenceLimit;
    _sum = {};
    _time = {};
    Sh()._mode = 1;
    if (ItemWings* wings = Item_Wings.Get()) wings->DiodeSequence();
    Sh().isOnStatic = Sh().auraOn = false;
    if (ItemDot* dot = Item_Dot.Get()) dot->GreenLightMovement();
    _randNumber = _prevRandNumber = 0;
}

void SceneDeviceSPE::TurnOn() {
    ManagerSounds::PlayBackground(kSoundBackground);
    RotateWings(kWingSeconds, kNarrowAngle);
    SetBulb(_spriteWingsDiode2, true);
    SetBulb(_spriteWingsDiode1, false);
    Sh()._wingsMode = 2;
    StartAnimation();
    if (Sh()._mode == 1) SetBulb(_spriteModeBlue, true);
    if (Sh()._mode == 0) SetBulb(_spriteModeYellow, true);
    if (Sh()._mode == 0 || Sh()._mode == 1) SetBulb(_spriteModeRed, true);
}

void SceneDeviceSPE::TurnOff() {
    Sh().auraOn = Sh().isOnStatic = _updateOn = false;
    ManagerSounds::StopSound(kSoundBackground);
    if (ItemDot* dot = Item_Dot.Get()) {
        if (!dot->_arrayGreenLights.empty())
            if (SceneObject* head = dot->_arrayGreenLights[0].Get()) StopTimers(*head);
        dot->Show(false);
    }
    RotateWings(kWingSeconds, 0);
    for (const Ref<ItemBulb>* bulb :
         {&_spriteModeBlue, &_spriteModeRed, &_spriteModeYellow, &_spriteWingsDiode2, &_spriteWingsDiode1})
        SetBulb(*bulb, false);
    Sh()._wingsMode = 0;
    Sh()._greenLightCounter = 0;
    _arrowRotation = 0;
    Sh()._diodeDelayTime = kRestDelay;
    _ghostNear = _ghostDetected = _active = false;
    if (ItemDot* dot = Item_Dot.Get())
        if (SceneObject* flash = dot->_spriteGreenLight.Get()) StopTimers(*flash);
    SetDotOpacity(0);
    // Every wing LED goes dark and stays dark: the chase, the start-up blinks and every fade end
    // first (a blink left running would light the wings again after the switch-off).
    if (ItemWings* wings = Item_Wings.Get()) {
        wings->StopAnimations();
        wings->StopBlinks();
        wings->TurnOffDiods();
    }
    Sh()._startAnimation = false;
    DeviceBase::TurnOff();
}

// ---- per-frame update and ghost rules ----------------------------------------------------------

void SceneDeviceSPE::OnFrame() {
    if (!_updateOn || !Sh().isOnStatic || Sh()._wingsMode == 0) return;
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    ApplyGhostRules(_percent);
    if (std::abs(_prevRotaiton - _currentRotation) > kMotionThreshold) _accelerationMultiplier = kMotionGain;
    walk::ClampImpulse(_arrowRotation);
    _percent += _arrowRotation * _multiplier + walk::Noise(random);
    walk::Gravity(_arrowRotation, _gravity);
    if (_percent > kReadingMax)
        _percent = kReadingMax;
    else if (_percent < kReadingMin)
        _percent = kReadingMin;
    Sh()._diodeDelayTime = (1 - _percent / 100) * 0.4f + 0.1f;
    // Two successive draws that fall close together kick the drive up, the closer the harder.
    const int32_t shortfall = walk::KickShortfall(random, _randNumber, _prevRandNumber, _differenceLimit);
    _arrowRotation += _multiplier * static_cast<float>(shortfall);
    walk::SampleMotion(_prevRotaiton, _currentRotation, engine.GetInput().Acceleration().z);
}

// Hysteresis: calm -> near above 50, -> detected above 75 (which arms _active), detected ->
// near below 65 (disarms it), near -> calm at 45 or below. Openings are divided by the wing
// mode, so narrow wings open half as far.
void SceneDeviceSPE::ApplyGhostRules(float p) {
    const float wm = static_cast<float>(Sh()._wingsMode);
    auto toNear = [&] {
        if (_ghostNear) return;
        RotateWings(kWingSeconds, kNearAngle / wm);
        _ghostNear = true;
        _ghostDetected = false;
    };
    if (p > 75) {
        _gravity = 0.08f, _multiplier = 0.0035f;
        _active = true;
        if (!_ghostDetected) {
            RotateWings(kWingSeconds, kDetectedAngle / wm);
            _ghostNear = false;
            _ghostDetected = true;
        }
    } else if (p < 65 && _active) {
        _gravity = 0.07f, _multiplier = 0.0035f;
        _active = false;
        toNear();
    } else if (p > 60 && !_active) {
        _gravity = 0.075f, _multiplier = 0.003f;
    } else if (p > 50 && !_active) {
        _gravity = 0.07f, _multiplier = 0.0035f;
        toNear();
    } else if (p > 45) {
        _gravity = 0.04f, _multiplier = 0.005f;
    } else if (p > 0 && !_active) {
        _gravity = 0.04f, _multiplier = 0.005f;
        if (_ghostDetected || _ghostNear) {
            RotateWings(kWingCloseSeconds, kWideAngle / wm);
            _ghostDetected = _ghostNear = false;
        }
    }
}

// ---- start-up show -----------------------------------------------------------------------------

void SceneDeviceSPE::StartAnimation() {
    Sh()._startAnimation = true;
    if (ItemDot* dot = Item_Dot.Get())
        if (SceneObject* flash = dot->_spriteGreenLight.Get()) StopTimers(*flash);
    // A show started over (off and on within it) starts from dark LEDs: a blink begun mid-blink
    // would fade back to the brightness it started from.
    if (ItemWings* wings = Item_Wings.Get()) {
        wings->StopAnimations();
        wings->StopBlinks();
        wings->TurnOffDiods();
    }
    _greanLightRepeats = 0;
    RepeatGreenLightBlink();
    if (ItemWings* wings = Item_Wings.Get()) wings->BlinkRepeat(3);
}

// The dot fades up, beeps, fades down; three times, then a pause and the scanner is live.
void SceneDeviceSPE::RepeatGreenLightBlink() {
    Ref<SceneDeviceSPE> self = this;
    DotFlash(0, 1, [self] {
        SceneDeviceSPE* s = self.Get();
        if (!s) return;
        ManagerSounds::PlayEffect(BeepName(s->Sh()._mode), false);
        s->DotFlash(1, 0, [self] {
            SceneDeviceSPE* s = self.Get();
            if (!s) return;
            s->_greanLightRepeats += 1;
            if (s->_greanLightRepeats < kFlashes) return s->RepeatGreenLightBlink();
            SceneObject* flash = s->Item_Dot ? s->Item_Dot->_spriteGreenLight.Get() : nullptr;
            if (!flash) return s->EndStartAnimation();
            StartTimer(*flash, *s, kShowPauseSeconds, 0, [self] {
                if (SceneDeviceSPE* s = self.Get()) s->EndStartAnimation();
            });
        });
    });
}

// The tween is anchored on the green-light object, where StopTimers finds it, but its value is
// painted on the dot's main image by SetDotOpacity.
void SceneDeviceSPE::DotFlash(float from, float to, std::function<void()> done) {
    ItemDot* dot = Item_Dot.Get();
    SceneObject* flash = dot ? dot->_spriteGreenLight.Get() : nullptr;
    if (!flash) return;
    Ref<SceneDeviceSPE> self = this;
    TweenOptions options = WithEase(Ease::Linear);
    options.owner = this;
    options.onUpdate = [self](float value) {
        if (SceneDeviceSPE* s = self.Get()) s->SetDotOpacity(value);
    };
    options.onComplete = std::move(done);
    GetEngine().NumberTweens().Start(Number(*flash, from, to, kFlashSeconds), std::move(options));
}

void SceneDeviceSPE::EndStartAnimation() {
    Sh()._startAnimation = false;
    // The tracer starts at its path's first point: from where it stood at the last switch-off
    // its first step could land on the bezel.
    if (ItemDot* dot = Item_Dot.Get()) {
        Sh()._greenLightCounter = 1;
        dot->PlaceAtStart();
        dot->GreenLightMovement();
    }
    _updateOn = true;
    if (ItemWings* wings = Item_Wings.Get()) wings->DiodeSequence();
    if (ItemDot* dot = Item_Dot.Get()) dot->Show(true);
}

// ---- buttons and swipe -------------------------------------------------------------------------

void SceneDeviceSPE::Trigger_ButtonClick_OnOff() {
    Sh().isOnStatic = !Sh().isOnStatic;
    TogglePower(Sh().isOnStatic);  // now on: switch on; now off: the interstitial, then switch off
}

void SceneDeviceSPE::Trigger_ButtonClick_Wings1() {
    if (_ghostDetected || !Sh().isOnStatic || Sh()._startAnimation) return;
    ChooseWings(1, _ghostNear ? kNearAngle : kWideAngle);
}

void SceneDeviceSPE::Trigger_ButtonClick_Wings2() {
    if (_ghostDetected || _ghostNear || !Sh().isOnStatic || Sh()._startAnimation) return;
    ChooseWings(2, kNarrowAngle);
}

// A wing button's effect: the wings to its angle (never divided by the mode), its lamp, its mode,
// and the chase if the wings were off.
void SceneDeviceSPE::ChooseWings(int32_t mode, float angle) {
    RotateWings(kWingSeconds, angle);
    SetBulb(_spriteWingsDiode1, mode == 1);
    SetBulb(_spriteWingsDiode2, mode == 2);
    const int32_t was = Sh()._wingsMode;
    Sh()._wingsMode = mode;
    if (was == 0)
        if (ItemWings* wings = Item_Wings.Get()) wings->DiodeSequence();
}

void SceneDeviceSPE::Trigger_TouchDown() {
    _touch = true;
    _currentTouch = GetEngine().GetInput().PointerScreen();
}

void SceneDeviceSPE::Trigger_TouchUp() {
    _touch = false;
    _previousTouch = _currentTouch;
    _currentTouch = GetEngine().GetInput().PointerScreen();
    const float dx = _currentTouch.x - _previousTouch.x;
    if (dx > kSwipePixels && Sh()._mode != 0)
        SwitchMode(0);
    else if (dx < -kSwipePixels && Sh()._mode != 1)
        SwitchMode(1);
}

// Leaving a mode stamps it with the time and its reading; coming back within 20 s gives that
// reading again, give or take 15 %, later a fresh one.
void SceneDeviceSPE::SwitchMode(int32_t to) {
    const int32_t from = 1 - to;
    Random& random = GetEngine().GetRandom();
    _time[from] = Common::TimeCurrent(GetEngine().GetClock());
    _sum[from] = _percent;
    if (_time[from] - _time[to] >= kMemorySeconds) {
        _percent = random.Range(kFreshMin, kFreshMax);
    } else {
        const float v = random.Range(-kRecallSpread, kRecallSpread);
        _percent = _sum[to] + _sum[to] * v / 100;
    }
    Sh()._mode = to;
    if (Sh().isOnStatic) {
        SetBulb(_spriteModeBlue, to == 1);
        SetBulb(_spriteModeYellow, to == 0);
    }
    SlideKnob(to);
    Sh()._greenLightCounter = 0;
}

void SceneDeviceSPE::SlideKnob(int32_t to) {
    SceneObject* knob = _spriteModeSwitch.Get();
    if (!knob) return;
    // Two slides at once would both write the knob's position.
    StopTimers(*knob);
    Ref<SceneObject> held = knob;
    const float sign = to == 0 ? -1.0f : 1.0f;  // mode 0 slides to -56, mode 1 to +56
    TweenOptions options = WithEase(Ease::Linear);
    options.onUpdate = [held, sign](float value) {
        // For mode 1 the value runs 0, 0.5, 1 to x -56, 0, +56; mode 0 mirrors it. The slide
        // starts at the far end even if an earlier one was cut short.
        if (SceneObject* k = held.Get())
            k->transform.SetAnchoredPosition({sign * (2 * kKnobReach * value - kKnobReach), 0});
    };
    GetEngine().NumberTweens().Start(Number(*knob, 0, 1, kKnobSeconds), std::move(options));
}

void SceneDeviceSPE::Trigger_ButtonClick_Shop() { SwitchOffAndRequest("GoToShop"); }

void SceneDeviceSPE::Trigger_ButtonClick_Rate() { SwitchOffAndRequest("Rate"); }

void SceneDeviceSPE::Trigger_ButtonClick_Share() { SwitchOffAndRequest("Share"); }

void SceneDeviceSPE::IncreaseSpeed(int32_t diff) { _arrowRotation += _multiplier * static_cast<float>(diff); }

void SceneDeviceSPE::Acceleration(float z) {
    // The old sample must be saved before it is overwritten, as OnFrame compares the two to detect
    // motion.
    _prevRotaiton = _currentRotation;
    _currentRotation = z;
}

// ---- helpers -----------------------------------------------------------------------------------

void SceneDeviceSPE::StartTimer(SceneObject& anchor, const Slotted& owner, float seconds, float delay,
                                std::function<void()> done) {
    TweenOptions options = WithEase(Ease::Linear);
    options.owner = &owner;
    options.delay = delay;
    options.onComplete = std::move(done);
    anchor.GetEngine().NumberTweens().Start(Number(anchor, 0, 1, seconds), std::move(options));
}

// Kills by anchor and not by owner, so anything else running on the same object's number tweens
// stops too.
void SceneDeviceSPE::StopTimers(SceneObject& anchor) { anchor.GetEngine().NumberTweens().KillAllOn(anchor); }

// For modes other than 0 and 1 the result refers to one shared string that the next such call
// overwrites, so copy it if it must last.
const std::string& SceneDeviceSPE::BeepName(int32_t mode) {
    static std::string other;
    if (mode == 0 || mode == 1) return kBeeps[mode];
    other = "spe_beep_" + std::to_string(mode);
    return other;
}

void SceneDeviceSPE::RotateWings(float time, float angle) {
    if (ItemWings* wings = Item_Wings.Get()) wings->RotateTo(time, angle);
}

void SceneDeviceSPE::SetBulb(const Ref<ItemBulb>& bulb, bool on) {
    if (ItemBulb* b = bulb.Get()) on ? b->On() : b->Off();
}

void SceneDeviceSPE::SetDotOpacity(float alpha) {
    // Replaces the whole colour, so a tint set on the image in the scene would be lost.
    if (ItemDot* dot = Item_Dot.Get())
        if (Image* image = dot->Image_DotMain.Get()) image->color = Color::White(alpha);
}

}  // namespace ecto
