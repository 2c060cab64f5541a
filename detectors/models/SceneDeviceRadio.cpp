/*
 * Turns finger movement on a wheel into clicks, snippets and noises, and while on lets a
 * random-walk reading drive a pointer, diodes and beeps. OnFrame handles touch and wheel in every
 * state, then calls UpdateLive only when ON. TurnOn starts the start-up sequences; when _s2
 * completes, OnStartUpDone sets ON and starts DiodeSequence, which restarts itself until Stop
 * kills it. Init and TurnOff both end in Stop, which resets sounds, tweens and diodes. Turning
 * affects the reading only indirectly, through the _differenceLimit and _gravity that Tick sets.
 */
#include "detectors/models/SceneDeviceRadio.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/base/Common.h"
#include "detectors/core/NotificationBadge.h"
#include "detectors/core/RandomWalk.h"
#include "platform/core/Engine.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"

namespace ecto {

namespace {

// The radio's clips, checked against the sound table when this compiles. The stop calls take
// the names as strings, made once so that no click or stop builds one.
constexpr std::string_view kBackground = SoundNamed("background_radio");
constexpr std::string_view kBeep = SoundNamed("emf_bip1_sound");
constexpr std::string_view kWheel = SoundNamed("wheel");
constexpr std::array<std::string_view, 4> kSnippets = {SoundNamed("radio_1"), SoundNamed("radio_2"),
                                                       SoundNamed("radio_3"), SoundNamed("radio_4")};
constexpr std::array<std::string_view, 15> kNoises = {
    SoundNamed("noise_1"),  SoundNamed("noise_2"),  SoundNamed("noise_3"),  SoundNamed("noise_4"),
    SoundNamed("noise_5"),  SoundNamed("noise_6"),  SoundNamed("noise_7"),  SoundNamed("noise_8"),
    SoundNamed("noise_9"),  SoundNamed("noise_10"), SoundNamed("noise_11"), SoundNamed("noise_12"),
    SoundNamed("noise_13"), SoundNamed("noise_14"), SoundNamed("noise_15")};

const std::string& BackgroundName() {
    static const std::string name{kBackground};
    return name;
}
// Takes the 1-based _paranormalIndex: 1 gives the first noise, 15 the last. The modulo keeps other
// values inside the array. The strings are built on the first call and kept.
const std::string& NoiseName(int32_t index) {
    static const std::array<std::string, 15> names = [] {
        std::array<std::string, 15> out;
        for (size_t i = 0; i < out.size(); ++i) out[i] = std::string(kNoises[i]);
        return out;
    }();
    return names[static_cast<size_t>(index - 1) % names.size()];
}

constexpr float kRadToDeg = 57.29578f;
constexpr Color kPanelOff{178 / 255.0f, 178 / 255.0f, 178 / 255.0f, 1};
constexpr float kPanelOffSeconds = 0.1f, kPanelOnSeconds = 0.2f, kArrowHomeSeconds = 0.5f;
constexpr float kStartBlinkSeconds = 0.5f, kArrowToStartSeconds = 0.5f;
constexpr int kStartBlinks = 3;
constexpr int32_t kSlowLimit = 150, kFastLimit = 185;
constexpr float kSlowGravity = 0.09f, kFastGravity = 0.12f;
// Replaces the 0.5 set by Init from the first live frame on.
constexpr float kLiveGain = 0.2f;

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }
// An angle difference brought into (-180, 180]: a finger crossing 9 o'clock, where atan2 jumps
// from +180 to -180, has turned a few degrees, not almost a whole turn.
float Turn(float d) {
    // From 175 to -178 degrees the raw difference is -353, which becomes a turn of +7.
    if (d > 180) return d - 360;
    if (d <= -180) return d + 360;
    return d;
}
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
void SetShown(const Ref<SpriteRenderer>& sprite, bool shown) {
    if (SpriteRenderer* s = sprite.Get()) s->Object().SetActive(shown);
}
// Replaces the whole colour with white at this alpha, so an earlier tint is lost. Whether the
// object is shown stays as it was.
void SetAlpha(const Ref<SpriteRenderer>& sprite, float alpha) {
    if (SpriteRenderer* s = sprite.Get()) s->color = Color::White(alpha);
}

}  // namespace

// Without a pointer this is 0, which the live update takes as the lower half and the slowest beep.
float SceneDeviceRadio::XArrow() const {
    const SceneObject* arrow = TR_Arrow.Get();
    return arrow ? arrow->transform.LocalPosition().x : 0;
}

void SceneDeviceRadio::XArrow(float v) {
    if (SceneObject* arrow = TR_Arrow.Get()) arrow->transform.SetLocalPosition({v, arrow->transform.LocalPosition().y});
}

// ---- life and power ------------------------------------------------------------------------

void SceneDeviceRadio::OnFirstFrame() {
    NotificationBadge::Setup(GetEngine(), CG_Notification.Get());
    Init();
}

// Sets the starting state and ends in Stop(true), which also stamps _time with the current second.
// A switch-on less than 20 s later therefore counts as a resume and keeps the reading of 0 set
// here.
void SceneDeviceRadio::Init() {
    AssertWired();
    deviceState = DeviceState::OFF;
    DeviceBase::TurnOff();
    Random& random = GetEngine().GetRandom();
    _prevRandNumber = random.Range(1, 1000);
    _differenceLimit = kSlowLimit;
    _arrowRotation = 0;
    _gravity = kSlowGravity;
    _multiplier = 0.004f;
    _beepDelay = 1;
    _accelerationMultiplier = 0.5f;
    _rotationTime = 0;
    _active = _paranormality = false;
    _touchState = 0;
    _rotationCounter = _paranormalSound = _percentage = _arrowPosition = _radioSound = 0;
    _time = 0;
    ShowDiodeSet(DiodeSet::Idle);
    // Drawn only here, so the side that takes over past mid-scale stays the same when the radio is
    // switched off and on.
    _aura = random.Range(0, 2) == 0 ? 1 : -1;
    Stop(true);
}

void SceneDeviceRadio::TurnOn() {
    isOn = true;
    ManagerSounds::PlayBackground(SC_AudioLib ? SC_AudioLib->GetSound(kBackground) : nullptr);
    if (SceneObject* lit = Button_Active.Get()) lit->SetActive(true);
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    // After 20 s or more off, the reading is drawn anew between 0 and 50. Sooner, the old one
    // shifts by up to a tenth of itself: 40 with a draw of -5 becomes 40 + 0.4 * -5 = 38.
    if (Common::TimeCurrent(engine.GetClock()) - _time >= kResumeSeconds)
        _percentage = random.Range(0.0f, 50.0f);
    else
        _percentage += _percentage / 100 * static_cast<float>(random.Range(-10, 10));
    deviceState = DeviceState::STARTING;
    // A resumed reading may lie above 100 until the first live frame clamps it; the pointer's
    // way to its start stays on the scale all the same.
    _arrowPosition = _lineWidth * std::clamp(_percentage, 0.0f, 100.0f) / 100;
    // Has to follow the line that sets _arrowPosition: the pointer's move is built with that value
    // as its target.
    StartAnimation();
}

void SceneDeviceRadio::TurnOff() {
    DeviceBase::TurnOff();
    deviceState = DeviceState::OFF;
    Stop(false);
}

// With `first` the panel and its cover take their off look at once; otherwise they fade to it over
// 0.1 s. Everything else is the same for both.
void SceneDeviceRadio::Stop(bool first) {
    Engine& engine = GetEngine();
    TweenSystem& tweens = engine.Tweens();
    isOn = false;
    SpriteRenderer* panel = SP_Panel.Get();
    SpriteRenderer* cover = SP_PanelCover.Get();
    // A fade to the lit look may still be running from OnStartUpDone and would compete with the
    // off colours set below.
    if (panel) tweens.KillTarget(*panel);
    if (cover) tweens.KillTarget(*cover);
    if (first) {
        if (panel) panel->color = kPanelOff;
        if (cover) cover->color = Color::White(0);
    } else {
        if (panel) tweens.Start(Tint(*panel, kPanelOff, kPanelOffSeconds));
        if (cover) tweens.Start(Fade(*cover, 0, kPanelOffSeconds));
    }
    // Left running, _s2 would complete and OnStartUpDone would set the state to ON for a radio
    // that has been switched off.
    KillStartUp();
    // The blink chain ends here rather than at its next cycle: a switch-on within that cycle
    // would otherwise run two chains, doubling every blink and beep.
    tweens.Kill(_sDiodes);
    _sDiodes = {};
    _touch = false;
    _touchState = 0;
    ManagerSounds::StopSound(BackgroundName());
    // A noise would otherwise loop on with the radio off, until the wheel next clicks.
    StopNoise();
    deviceState = DeviceState::OFF;
    // The diodes' own fades go before the alphas are set to 0 below, so none of them writes a
    // brightness afterwards.
    for (const Ref<SpriteRenderer>* lit :
         {&_spriteDiodeGreen, &_spriteDiodeRed, &_spriteDiodeYellowPositive, &_spriteDiodeYellowNegative})
        if (SpriteRenderer* s = lit->Get()) tweens.KillTarget(*s);
    if (SceneObject* arrow = TR_Arrow.Get()) {
        tweens.KillTarget(*arrow);
        tweens.Start(MoveLocal(*arrow, {0, arrow->transform.LocalPosition().y}, kArrowHomeSeconds));
    }
    _active = false;
    ShowDiodeSet(DiodeSet::Idle);
    // With the chain gone mid-blink, no lit diode may stay half lit for the next switch-on.
    for (const Ref<SpriteRenderer>* lit :
         {&_spriteDiodeGreen, &_spriteDiodeRed, &_spriteDiodeYellowPositive, &_spriteDiodeYellowNegative})
        SetAlpha(*lit, 0);
    if (SceneObject* lit = Button_Active.Get()) lit->SetActive(false);
    // Starts the 20 s window in which TurnOn resumes the old reading.
    _time = Common::TimeCurrent(engine.GetClock());
}

// ---- the per-frame update ------------------------------------------------------------------

void SceneDeviceRadio::OnFrame() {
    // Comes before TurnWheel so that a press has already stored its position in _currentTouch.
    // TurnWheel then compares that point with itself, finds a turn of 0, and the wheel does not
    // jump to the finger.
    UpdatePointer();
    if (_touch) TurnWheel();
    // A press and release within one frame (a tap) still ends the touch it began.
    if (const SceneDeviceRadioTouchPad* pad = Item_TouchPad.Get();
        pad && pad->WentDownThisFrame() && pad->EndedThisFrame() && !pad->IsHeld()) {
        _touch = false;
        _touchState = 0;
    }
    if (!isOn || deviceState != DeviceState::ON) return;
    UpdateLive();
}

void SceneDeviceRadio::UpdatePointer() {
    const SceneDeviceRadioTouchPad* pad = Item_TouchPad.Get();
    if (!pad) return;
    if (pad->WentDownThisFrame()) {
        _touchState = 1;
        if (OnTheWheel(pad->Position())) {
            _currentTouch = ToRadioWorld(pad->Position());
            _touch = true;
        }
    } else if (pad->EndedThisFrame()) {
        _touch = false;
        _touchState = 0;
        // Letting go ends the effect of fast turning at once, without waiting for a slower click.
        _differenceLimit = kSlowLimit;
        _gravity = kSlowGravity;
    }
}

// Measured in reference units against the ring scaled by the radio's unit, so the ring's own
// numbers (1.7, 3.92) land exactly on the pixels that draw its edges.
bool SceneDeviceRadio::OnTheWheel(Vec2 screenWorld) const {
    const SceneObject* wheel = TR_Wheel.Get();
    if (!wheel) return false;
    const float d = Distance(screenWorld, wheel->transform.Position());
    const float unit = RadioUnit();
    // Both edges count as on the ring. With a unit of 100 the ring reaches from 170 to 392
    // reference units from the centre, so a touch near the hub or outside the rim starts no drag.
    return d >= kRingInner * unit && d <= kRingOuter * unit;
}

float SceneDeviceRadio::RadioUnit() const {
    const SceneObject* wheel = TR_Wheel.Get();
    const SceneObject* world = wheel ? wheel->Parent() : nullptr;
    if (!world) return 1;
    const Affine m = world->transform.WorldMatrix();
    // The length of (a, b) does not change when the parent is rotated, so only its scale counts.
    return std::hypot(m.a, m.b);
}

// Undoes the parent's whole transform, offset and rotation included. Without a parent the point
// passes through unchanged, and WheelCentre then gives the wheel's world position to match.
Vec2 SceneDeviceRadio::ToRadioWorld(Vec2 referenceUnits) const {
    const SceneObject* wheel = TR_Wheel.Get();
    const SceneObject* world = wheel ? wheel->Parent() : nullptr;
    return world ? world->transform.WorldMatrix().Inverse().Apply(referenceUnits) : referenceUnits;
}

// Must be in the same space as ToRadioWorld's result, because TurnWheel subtracts one from the
// other: the local position under a parent, the world position without one.
Vec2 SceneDeviceRadio::WheelCentre() const {
    const SceneObject* wheel = TR_Wheel.Get();
    if (!wheel) return {};
    return wheel->Parent() ? wheel->transform.LocalPosition() : wheel->transform.Position();
}

void SceneDeviceRadio::TurnWheel() {
    const SceneDeviceRadioTouchPad* pad = Item_TouchPad.Get();
    if (!pad) return;
    const Vec2 at = ToRadioWorld(pad->Position());
    _touchPosWorld = {at.x, at.y, 0};
    _touchPosWorld2D = at;
    // Saved before _currentTouch is overwritten; in the other order every turn would come out as
    // 0.
    _previousTouch = _currentTouch;
    _currentTouch = at;
    const Vec2 centre = WheelCentre();
    const float d = Turn(AngleOf(_currentTouch - centre) - AngleOf(_previousTouch - centre));
    // A turn of 15 degrees or more in one frame is dropped whole: the wheel stays and no counter
    // grows. _currentTouch has moved on already, so the next frame measures from the new place
    // instead of catching up.
    if (d > -kJumpDegrees && d < kJumpDegrees) {
        if (SceneObject* wheel = TR_Wheel.Get())
            wheel->transform.SetLocalRotation(wheel->transform.LocalRotation() + d);
        // Counted without its sign, so turning back and forth adds up just like turning one way.
        const float turned = std::abs(d);
        _rotationCounter += turned;
        _paranormalSound += turned;
        _radioSound += turned;
        // At most one click per frame, and Tick sets the counter to 0 instead of taking 7 off: 6
        // degrees followed by 14 gives one click, and the 13 left over are lost.
        if (_rotationCounter > kTickDegrees) Tick();
        // The count also grows while the radio is off, so the first snippet after switching on may
        // need less than 100 degrees.
        if (_radioSound > kSnippetDegrees && isOn) {
            Play(kSnippets[static_cast<size_t>(GetEngine().GetRandom().Range(1, 5) - 1)]);
            _radioSound = 0;
        }
    }
    // Checked after Tick, whose StopNoise would otherwise cut off a noise started in the same
    // frame.
    const float threshold = XArrow() > _lineWidth / 2 ? kNoiseDegreesHigh : kNoiseDegreesLow;
    if (_paranormalSound > threshold && isOn) StartNoise();
}

// One click of the wheel. Two clicks within the same whole second count as fast turning, which
// makes kicks more likely and the pull down stronger.
void SceneDeviceRadio::Tick() {
    const int32_t now = Common::TimeCurrent(GetEngine().GetClock());
    // The clock gives whole seconds. Clicks stamped 100 and 100 are fast, while 100 and 101 are
    // slow even if they are only moments apart.
    if (now - _rotationTime > 0) {
        _differenceLimit = kSlowLimit;
        _gravity = kSlowGravity;
    } else {
        _differenceLimit = kFastLimit;
        _gravity = kFastGravity;
    }
    _rotationTime = now;
    Play(kWheel);
    _rotationCounter = 0;
    StopNoise();
}

void SceneDeviceRadio::StartNoise() {
    _paranormality = true;
    // Must not change while the noise plays: StopNoise uses it to name the sound to stop.
    _paranormalIndex = GetEngine().GetRandom().Range(1, 16);
    ManagerSounds::PlayBackground(SC_AudioLib ? SC_AudioLib->GetSound(kNoises[_paranormalIndex - 1]) : nullptr);
    _paranormalSound = 0;
    // Gives the new noise a full 7 degrees of turning before the next click ends it.
    _rotationCounter = 0;
}

void SceneDeviceRadio::StopNoise() {
    // Lets Tick and Stop call this freely; with no noise playing it does nothing.
    if (!_paranormality) return;
    ManagerSounds::StopSound(NoiseName(_paranormalIndex));
    _paranormality = false;
}

void SceneDeviceRadio::UpdateLive() {
    Random& random = GetEngine().GetRandom();
    _accelerationMultiplier = kLiveGain;
    // Bounds the impulse, the last frame's kick included, before it moves the reading.
    walk::ClampImpulse(_arrowRotation);
    // An impulse of 0.5 moves the reading by 0.5 * 0.2 = 0.1, plus the noise.
    _percentage += _arrowRotation * _accelerationMultiplier + walk::Noise(random);
    walk::Gravity(_arrowRotation, _gravity);
    // The top is a hard stop, but a reading below zero is drawn again between 0 and 1.5, so the
    // pointer trembles at the bottom instead of resting there.
    if (_percentage > 100)
        _percentage = 100;
    else if (_percentage < 0)
        _percentage = random.Range(0.0f, 1.5f);
    // A reading of 50 puts the pointer at 3.965 of 7.93, which gives a beep period of 0.2 + 0.8 *
    // 0.5 = 0.6 s.
    XArrow(_lineWidth * _percentage / 100);
    // Faster as the reading rises: 1 s with the pointer at zero, 0.2 s at full scale.
    _beepDelay = 0.2f + 0.8f * (1 - XArrow() / _lineWidth);
    // The kick window against the draw fixed at Init: unlike the EMF meters, the reference
    // does not move on.
    int32_t reference = _prevRandNumber;
    // A shortfall of 0 means no kick. One of 100 at a multiplier of 0.004 adds 0.4 to the impulse,
    // which first moves the reading in the next frame.
    if (int32_t shortfall = walk::KickShortfall(random, _randNumber, reference, _differenceLimit))
        _arrowRotation += _multiplier * static_cast<float>(shortfall);
    // The direction diode comes on above 3.965 and goes off only below 3.347, a reading of about
    // 42, so a pointer trembling around the middle does not flip the diodes each frame.
    const float half = _lineWidth / 2;
    if (XArrow() > half && !_active) {
        _active = true;
        ShowDiodeSet(DirectionSet());
    } else if (XArrow() < half - kHysteresis && _active) {
        _active = false;
        ShowDiodeSet(DiodeSet::Idle);
    }
    CheckPercent();
}

// Runs last in the live update, so its gravity and multiplier act from the next frame. Between 50
// and 90 gravity is left alone and the value from Tick or an earlier band stays; above 90 the
// multiplier stays. Above 90 the period is a flat 0.2 s, where the formula would give 0.24 s at
// 95.
void SceneDeviceRadio::CheckPercent() {
    const float p = _percentage;
    if (p > 90) {
        _gravity = 0.13f;
        _beepDelay = 0.2f;
    } else if (p > 70) {
        _multiplier = 0.002f;
    } else if (p > 50) {
        _multiplier = 0.003f;
    } else if (p > 30) {
        _gravity = 0.08f;
        _multiplier = 0.0035f;
    } else if (p > 10) {
        _gravity = 0.09f;
    } else {
        _gravity = 0.04f;
        _multiplier = 0.004f;
    }
}

// ---- diodes and the start-up show ----------------------------------------------------------

void SceneDeviceRadio::ShowDiodeSet(DiodeSet set) {
    // Idle shows both yellows. Positive puts green in place of the positive yellow, Negative puts
    // red in place of the negative one, so two diodes are shown in each case. An unlit sprite is
    // shown and hidden together with its lit partner.
    const bool green = set == DiodeSet::Positive, red = set == DiodeSet::Negative;
    const bool yellowPositive = set != DiodeSet::Positive, yellowNegative = set != DiodeSet::Negative;
    SetShown(_spriteDiodeGreen, green);
    SetShown(_spriteDiodeGreenOff, green);
    SetShown(_spriteDiodeRed, red);
    SetShown(_spriteDiodeRedOff, red);
    SetShown(_spriteDiodeYellowPositive, yellowPositive);
    SetShown(_spriteDiodeYellowPositiveOff, yellowPositive);
    SetShown(_spriteDiodeYellowNegative, yellowNegative);
    SetShown(_spriteDiodeYellowNegativeOff, yellowNegative);
}

void SceneDeviceRadio::KillStartUp() {
    TweenSystem& tweens = GetEngine().Tweens();
    for (SequenceHandle* s : {&_s1, &_s2, &_s3}) {
        tweens.Kill(*s);
        *s = {};
    }
}

void SceneDeviceRadio::StartAnimation() {
    KillStartUp();
    TweenSystem& tweens = GetEngine().Tweens();
    // Both rows of blinks run side by side and last 3 * (0.5 + 0.5) = 3 s, the same as the wait in
    // _s3. Only the second one carries the completion call, so the switch to ON happens once.
    _s1 = BlinkThrice(_spriteDiodeYellowPositive.Get());
    _s2 = BlinkThrice(_spriteDiodeYellowNegative.Get());
    tweens.OnComplete(_s2, *this, [this] { OnStartUpDone(); });
    _s3 = tweens.NewSequence(*this);
    tweens.AppendInterval(_s3, kStartUpSeconds);
    if (SceneObject* arrow = TR_Arrow.Get())
        tweens.Append(_s3,
                      MoveLocal(*arrow, {_arrowPosition, arrow->transform.LocalPosition().y}, kArrowToStartSeconds));
}

// Three blinks of one yellow diode, each with its own beep at full brightness: 0.5 s up, 0.5 s
// down. The sequence belongs to the radio, so its kill and its callbacks follow the radio.
SequenceHandle SceneDeviceRadio::BlinkThrice(SpriteRenderer* sprite) {
    TweenSystem& tweens = GetEngine().Tweens();
    SequenceHandle s = tweens.NewSequence(*this);
    for (int i = 0; i < kStartBlinks; ++i) {
        // A missing diode is replaced by a pause of the same length. The beeps stay at 0.5, 1.5
        // and 2.5 s, and _s2 still completes on time to switch the radio to ON.
        if (sprite)
            tweens.Append(s, Fade(*sprite, 1, kStartBlinkSeconds));
        else
            tweens.AppendInterval(s, kStartBlinkSeconds);
        tweens.AppendCallback(s, *this, [this] { Beep(); });
        if (sprite)
            tweens.Append(s, Fade(*sprite, 0, kStartBlinkSeconds));
        else
            tweens.AppendInterval(s, kStartBlinkSeconds);
    }
    return s;
}

void SceneDeviceRadio::OnStartUpDone() {
    _s2 = {};
    deviceState = DeviceState::ON;
    TweenSystem& tweens = GetEngine().Tweens();
    if (SpriteRenderer* panel = SP_Panel.Get()) {
        tweens.KillTarget(*panel);
        tweens.Start(Tint(*panel, Color::White(1), kPanelOnSeconds));
    }
    if (SpriteRenderer* cover = SP_PanelCover.Get()) {
        tweens.KillTarget(*cover);
        tweens.Start(Fade(*cover, 1, kPanelOnSeconds));
    }
    // The first cycle uses the _beepDelay left by Init or by the last live frame, since UpdateLive
    // does not run during the start-up show.
    DiodeSequence();
}

// One blink of every shown diode, with a beep at its peak; the next cycle starts when it ends,
// with the period the reading has then.
void SceneDeviceRadio::DiodeSequence() {
    if (!isOn) return;
    TweenSystem& tweens = GetEngine().Tweens();
    // Fixed for the whole cycle even if the reading changes meanwhile. With a period of 0.6 s the
    // diodes rise until 0.3 s, beep there, fall until 0.6 s and start over.
    const float half = _beepDelay / 2;
    // Keeps a single chain whoever calls this; a second one would double the blinks and beeps.
    tweens.Kill(_sDiodes);
    _sDiodes = tweens.NewSequence(*this);
    const std::array<SpriteRenderer*, 4> lit = {_spriteDiodeRed.Get(), _spriteDiodeGreen.Get(),
                                                _spriteDiodeYellowNegative.Get(), _spriteDiodeYellowPositive.Get()};
    // Hidden diodes are faded too, so one that ShowDiodeSet reveals in mid-cycle appears at the
    // same brightness as the others.
    for (SpriteRenderer* s : lit)
        if (s) tweens.Insert(_sDiodes, 0, Fade(*s, 1, half));
    tweens.InsertCallback(_sDiodes, half, *this, [this] { Beep(); });
    for (SpriteRenderer* s : lit)
        if (s) tweens.Insert(_sDiodes, half, Fade(*s, 0, half));
    tweens.InsertCallback(_sDiodes, 2 * half, *this, [this] { DiodeSequence(); });
}

void SceneDeviceRadio::Beep() { Play(kBeep); }

void SceneDeviceRadio::Play(std::string_view name) {
    ManagerSounds::PlayEffect(SC_AudioLib ? SC_AudioLib->GetSound(name) : nullptr, false);
}

// These checks vanish in builds with NDEBUG, so the null tests in the other methods still matter
// there.
void SceneDeviceRadio::AssertWired() const {
    assert(TR_Wheel && TR_Arrow && Button_Active && SP_Panel && SP_PanelCover && SC_AudioLib && Item_TouchPad &&
           "SceneDeviceRadio needs TR_Wheel, TR_Arrow, Button_Active, SP_Panel, SP_PanelCover, SC_AudioLib and "
           "Item_TouchPad set in the scene");
    assert(_spriteDiodeGreen && _spriteDiodeRed && _spriteDiodeYellowPositive && _spriteDiodeYellowNegative &&
           _spriteDiodeGreenOff && _spriteDiodeRedOff && _spriteDiodeYellowPositiveOff &&
           _spriteDiodeYellowNegativeOff && "SceneDeviceRadio needs its eight diode sprites set in the scene");
}

// ---- click handlers ------------------------------------------------------------------------

void SceneDeviceRadio::Trigget_Click_ButtonOnOff() { TogglePower(deviceState == DeviceState::OFF); }

void SceneDeviceRadio::Trigget_Click_ButtonSugest() { SwitchOffAndRequest("Rate"); }

void SceneDeviceRadio::Trigget_Click_ButtonShare() { SwitchOffAndRequest("Share"); }

void SceneDeviceRadio::Trigget_Click_ButtonGoToShop() { SwitchOffToShop(CG_Notification.Get()); }

}  // namespace ecto
