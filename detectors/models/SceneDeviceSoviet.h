#pragma once
// The Soviet-style meter: a 240-degree dial with a main needle, an aura needle, nine signal
// lamps that follow the needle, a power toggle, a three-position mode slider and an interval
// knob (`FakeRotator`) whose angle sets the beep pace.
//
// The reading, 0..100, is a random walk applied once per frame (never scaled by frame time):
// the drive `_arrowRotation` moves it with a little noise, scaled by a gain that the phone's
// motion picks; gravity pulls the drive down and two close random draws kick it up. The needle
// shows reading v at 2.45 v - 120 degrees (clockwise from up), so it reaches full scale near 98.
// Timers (beeps, aura direction) count frame time.
//
// Life: Init at creation and at the camera hand-over puts it off. Power on: on the next frame
// the start-up show (lamp wave, then the needle's swing to the first reading) freezes the
// reading for 2.2 s; then it is live. Each mode keeps its last reading for 20 s: re-entered (or
// switched on again) within that time it resumes near it, later it starts afresh at 0..39.
// A live frame allocates nothing.
//
// Sections: fields (state, then scene) - life and power - the per-frame update - lamps and the
// start-up show - the needle - handlers.
#include <array>
#include <cstdint>
#include <vector>

#include "detectors/core/ButtonOnOff.h"
#include "detectors/core/DeviceBase.h"
#include "detectors/models/ItemSovietDiod.h"
#include "platform/core/Slider.h"
#include "platform/core/TweenSystem.h"

namespace ecto {

class SceneDeviceSoviet : public DeviceBase {
public:
    static constexpr int kModes = 3;
    static constexpr int kMaxLamps = 9;  // the lamp rule lights at most nine

    // ---- state (written only by the meter; public for tests and tools) ----
    int32_t _onBulbs = 0;                 // lamps last lit by the lamp rule, 0..9
    std::array<int32_t, kModes> _time{};  // UTC seconds when each mode was last left or switched off in
    // The frame time of the same moments: the 20 s memory is measured on both clocks, so moving
    // the wall clock back cannot stretch it.
    std::array<double, kModes> _timeFrame{};
    std::array<float, 2> _sum{};           // kept for the record layout; nothing reads it
    std::array<float, kModes> _percent{};  // each mode's reading at its stamp
    float _currentPercent = 0;             // the reading, 0..100
    bool _startAnimation = false;          // a start-up show is due on the next frame while on
    bool _startAnimationPlaying = false;   // the show is running: the reading is frozen
    float _arrowRotation = 0;              // the drive, clamped to [-0.9, 1.5] before use
    float _gravity = 0.09f;
    float _multiplier = 0.004f;
    int32_t _differenceLimit = 150;
    float _timer = 0;            // seconds since the last beep
    float _beepDelay = 1;        // seconds between beeps, 0.2..1.0 from the knob
    float _prevRotaiton = 0;     // the accelerometer's z, last frame
    float _currentRotation = 0;  // the accelerometer's z, this frame
    float _accelerationMultiplier = 0.5f;
    float _direcitonTimer = 10;
    bool _active = false;  // set by Init; nothing reads it
    int32_t _mode = 1;     // 0..2, the slider's position
    int32_t _aura = 1;     // +1 or -1: the side the aura needle swings to
    bool auraOn = false;
    int32_t _randNumber = 0;
    int32_t _prevRandNumber = 0;

    // ---- set in the scene (Canvas_Background and Canvas_Buttons are DeviceBase's) ----
    Ref<SceneObject> Arrow;                           // the main needle, turned about z
    Ref<SceneObject> ArrowAura;                       // the aura needle
    std::vector<Ref<ItemSovietDiod>> arrayItemDiods;  // lowest first
    Ref<ButtonOnOff> Button_On;
    Ref<Slider> StateSlider;  // values 0, 1, 2
    bool _updateOn = false;
    float _realAngle = 0;          // the needle angle last written
    Ref<SceneObject> FakeRotator;  // its z angle sets the beep interval; only read here

    SceneDeviceSoviet();

    // ---- life and power ----
    void OnFirstFrame() override { _updateOn = true; }
    void Init() override;
    void ResetContent();
    void Hide(bool animation) { (void)animation; }
    void TurnOff() override;

    // The needle angle, degrees clockwise from up, -120 (rest) .. 120 (full scale). Writing
    // clamps and turns the needle at once; reading gives the needle's own angle.
    float Cocos2dArrowRotation() const;
    void Cocos2dArrowRotation(float value);
    // The needle angle of a reading.
    static float AngleOf(float percent) { return percent * 245 / 100 - 120; }
    // The lamp count for a needle travel r = angle + 120, or `held` at rest.
    static int32_t LampCount(float r, int32_t held);
    // The beep interval for the knob's z angle in [0, 360).
    static float BeepDelayFor(float z);

    // ---- the per-frame update ----
    void OnFrame() override;
    void UpdateLamps();  // the lamp rule: the beep interval, then the lamps
    void LampsOff();
    void StartUpShow();
    void IncreaseSpeed(int32_t diff) { _arrowRotation += _multiplier * static_cast<float>(diff); }
    // Takes the accelerometer's z into the two rotation samples.
    void Acceleration(float z);

    // ---- handlers ----
    void Trigger_ButtonClick_OnOff();
    void Trigger_SliderChange();
    void Trigger_ClickButton_Shop() { SwitchOffAndRequest("GoToShop"); }
    void Trigger_ClickButton_Share() { SwitchOffAndRequest("Share"); }
    void Trigger_ClickButton_Rate() { SwitchOffAndRequest("Rate"); }

private:
    void Reset();
    void UpdateDirection(float dt);
    void MoveReading();
    void Kick();
    void UpdateMotion();
    void UpdateAura();
    void StartLampWave();
    void FlashThenWait(int32_t lamp);
    float FirstReading();
    void StopShow();
    void TweenNeedle(float from, float to, float seconds, TweenOptions options);
    void DropNeedle();
    void StopAllTweensOn(SceneObject* object);
    void StampMode(int32_t mode);
    void AssertWired() const;

    // The show's own timers, so a switch-off or a new show can end them (see StopShow).
    TweenHandle _showTimer{}, _needleSwing{};
    float _swingFrom = 0;  // where the needle stood when the swing began
    bool _swingBegun = false;
    std::vector<TweenHandle> _waveTimers;  // one per lamp
};

}  // namespace ecto
