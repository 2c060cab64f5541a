#pragma once
// The two-winged scanner. Switched on, it plays a 3.5 s start-up show (the radar's main dot
// flashes three times with a beep each while every wing LED blinks three times), then runs
// live: a hidden reading (1..99) wanders every frame; the LED chase on the wings and the
// tracer on the radar step faster as it rises (through _diodeDelayTime), the tracer beeps at
// every step, and the ghost rules open the wings wider as the reading crosses thresholds and
// close them again. Two wing buttons choose wide (everything 1.5 times faster, openings at full
// size) or narrow wings (openings halved); a swipe across the scanner switches the scan mode,
// and each mode remembers its reading for 20 seconds.
//
// Part of the state is class-wide (`Shared`): the wing and dot widgets read it directly, and it
// outlives the skin's scene; it is one of the engine's records (SharedOf), so it lasts one
// engine run and the next engine starts from a fresh launch's values.
//
// Every animation is a linear number tween on the number facility, most of them timers only:
// each wing's opening runs on the right wing's object, the chase on each LED's object, the
// tracer on the head light's object, the dot flashes on the dot's green-light object. A live
// frame allocates nothing.
//
// Sections: class-wide state - scene fields - state - life and power - per-frame update and
// ghost rules - start-up show - buttons and swipe - helpers shared with the widgets.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "detectors/core/DeviceBase.h"
#include "detectors/core/ItemBulb.h"
#include "detectors/models/ItemDot.h"
#include "detectors/models/ItemWings.h"
#include "platform/core/Math.h"

namespace ecto {

class SceneDeviceSPE : public DeviceBase {
public:
    // ---- class-wide state, shared with ItemWing and ItemDot: one per engine ----
    struct Shared {
        Vec3 center{};
        Vec3 top{};
        int32_t _wingsMode = 0;  // 0 closed, 1 wide, 2 narrow
        int32_t _mode = 0;       // scan mode, 0 or 1
        bool _startAnimation = false;
        bool isOnStatic = false;  // the scanner's power flag
        bool auraOn = false;
        int32_t _greenLightCounter = 0;  // the tracer's step, 0..6
        float _diodeDelayTime = 0.5f;    // base step time of chase and tracer

        // 1.5 with wide wings, else 1.
        float SpeedFactor() const { return _wingsMode == 1 ? 1.5f : 1.0f; }
    };
    // The engine's record: it outlives the skin's scene and goes with its engine.
    static Shared& SharedOf(Engine& engine);

    // ---- set in the scene (with DeviceBase's Canvas_Background and Canvas_Buttons) ----
    Ref<ItemBulb> _spriteModeRed;        // on whenever the scanner is on
    Ref<ItemBulb> _spriteModeBlue;       // scan mode 1
    Ref<ItemBulb> _spriteModeYellow;     // scan mode 0
    Ref<SceneObject> _spriteModeSwitch;  // the knob: x +56 in mode 1, -56 in mode 0
    Ref<ItemBulb> _spriteWingsDiode1;    // wide wings
    Ref<ItemBulb> _spriteWingsDiode2;    // narrow wings
    Ref<ItemWings> Item_Wings;
    Ref<ItemDot> Item_Dot;

    // ---- state (written only by the scanner; public for tests and tools) ----
    int32_t _randNumber = 0;
    int32_t _prevRandNumber = 0;
    bool _ghostNear = false;
    bool _ghostDetected = false;
    bool _active = false;  // the reading passed 75 and has not yet fallen below 65
    float _arrowRotation = 0;
    float _gravity = 0;
    float _multiplier = 0;
    int32_t _differenceLimit = 165;
    float _prevRotaiton = 0;
    float _currentRotation = 0;
    float _accelerationMultiplier = 0;
    float _percent = 0;  // the reading; kept across switch-offs
    bool _touch = false;
    std::array<float, 2> _sum{};     // each scan mode's reading when it was left
    std::array<int32_t, 2> _time{};  // when each scan mode was left (UTC seconds)
    bool _updateOn = false;
    int32_t _greanLightRepeats = 0;
    Vec2 _currentTouch{};
    Vec2 _previousTouch{};

    // ---- life and power (the camera hand-over is DeviceBase's) ----
    // Destroys Canvas_Background's object too, then the controller's.
    void Remove() override;
    void Init() override;
    void TurnOn() override;
    void TurnOff() override;
    bool IsPowered() const override { return Sh().isOnStatic; }

    // ---- per-frame update ----
    void OnFrame() override;
    void ApplyGhostRules(float p);

    // ---- start-up show ----
    void StartAnimation();
    void RepeatGreenLightBlink();

    // ---- buttons and swipe ----
    void Trigger_ButtonClick_OnOff();
    void Trigger_ButtonClick_Wings1();
    void Trigger_ButtonClick_Wings2();
    void Trigger_TouchDown();
    void Trigger_TouchUp();
    void Trigger_ButtonClick_Shop();
    void Trigger_ButtonClick_Rate();
    void Trigger_ButtonClick_Share();
    void IncreaseSpeed(int32_t diff);
    void Acceleration(float z);

    // ---- helpers shared with the widgets ----
    // A linear timer of `seconds` after `delay` on `anchor`, ending in `done`, which is skipped
    // once `owner` (what it touches) is gone.
    static void StartTimer(SceneObject& anchor, const Slotted& owner, float seconds, float delay,
                           std::function<void()> done);
    // Stops every scanner tween on `anchor`, without their completions.
    static void StopTimers(SceneObject& anchor);
    // "spe_beep_" + mode.
    static const std::string& BeepName(int32_t mode);

private:
    Shared& Sh() const { return SharedOf(GetEngine()); }
    void RotateWings(float time, float angle);
    void ChooseWings(int32_t mode, float angle);
    void SetBulb(const Ref<ItemBulb>& bulb, bool on);
    void DotFlash(float from, float to, std::function<void()> done);
    void EndStartAnimation();
    void SwitchMode(int32_t to);
    void SlideKnob(int32_t to);
    void SetDotOpacity(float alpha);
};

}  // namespace ecto
