#pragma once
// The radio scanner, skin "DetectorRadio": a tuning wheel turned with a finger, a pointer that
// slides along a glowing scale with the reading, a display panel lit while on, two yellow
// diodes and a green or red one that takes over past mid-scale, and a lit power button. Its
// sounds come from the scene's own library (SC_AudioLib), played through the sound manager.
//
// The wheel works in every state: every 7 degrees of turning clicks ("wheel"); while on, every
// 100 degrees plays a radio snippet ("radio_1".."radio_4"), and long turning (500 degrees, 150
// with the pointer in the upper half) starts a looping paranormal noise ("noise_1".."noise_15")
// that the next click ends. Distances and the pointer's travel are in the radio's own world
// units: those of TR_Wheel's parent (the builder's "RadioWorld", 100 reference units each).
//
// Power on: STARTING for the 3 s start-up show (the yellow diodes blink and beep three times),
// then ON: once per frame (never scaled by frame time) the reading takes a random-walk step
// (impulse with random kicks, noise, gravity), the pointer jumps to it, and a blink chain
// flashes the diodes and beeps with a period from 1 s at zero to 0.2 s at full scale. The chain
// is kept in _sDiodes and ended by Stop, so switching off and on within one blink cannot leave
// a second chain doubling the blinks; Stop also ends a paranormal noise, which would otherwise
// loop on with the radio off. A live frame allocates nothing.
//
// Sections: fields (scene, then state) - life and power - the per-frame update - diodes and the
// start-up show - click handlers.
#include <cstdint>

#include "detectors/core/DeviceBase.h"
#include "detectors/core/DeviceState.h"
#include "detectors/models/AudioLib.h"
#include "detectors/models/SceneDeviceRadioTouchPad.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/Routine.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TweenSystem.h"

namespace ecto {

class SceneDeviceRadio : public DeviceBase {
public:
    // ---- set in the scene (also DeviceBase's Canvas_Background and Canvas_Buttons) ----
    Ref<OpacityGroup> CG_Notification;

    // ---- state (public for tests and tools) ----
    DeviceState deviceState = DeviceState::OFF;

    // ---- set in the scene ----
    Ref<SceneObject> TR_Wheel;       // turned about z; its position is the centre of turning
    Ref<SceneObject> TR_Arrow;       // the pointer, moved along its local x (0 .. _lineWidth)
    Ref<SceneObject> Button_Active;  // the power button's lit look
    Ref<SpriteRenderer> _spriteDiodeGreen, _spriteDiodeRed, _spriteDiodeYellowPositive, _spriteDiodeYellowNegative;
    Ref<SpriteRenderer> _spriteDiodeGreenOff, _spriteDiodeRedOff, _spriteDiodeYellowPositiveOff,
        _spriteDiodeYellowNegativeOff;
    Ref<SpriteRenderer> SP_Panel;                 // grey when off, white when on
    Ref<SpriteRenderer> SP_PanelCover;            // the glow over it: clear when off, opaque when on
    Ref<SceneDeviceRadioTouchPad> Item_TouchPad;  // where the finger is

    // ---- state ----
    float _arrowPosition = 0;    // where the start-up show moves the pointer
    float _radioSound = 0;       // degrees turned since the last snippet
    float _rotationCounter = 0;  // degrees turned since the last click
    float _paranormalSound = 0;  // degrees turned since the last noise
    float _percentage = 0;       // the reading, 0..100
    int32_t _time = 0;           // Unix seconds of the last stop
    int32_t _rotationTime = 0;   // Unix seconds of the last click
    int32_t _paranormalIndex = 1;
    bool _paranormality = false;  // a noise is playing

    // ---- set in the scene ----
    Ref<AudioLib> SC_AudioLib;

    // ---- state ----
    int32_t _randNumber = 0, _prevRandNumber = 0;  // this frame's draw; the reference drawn at Init
    int32_t _differenceLimit = 150;                // how close two draws must be to kick
    int32_t _aura = 1;                             // +1: the green diode takes over; -1: the red one
    float _arrowRotation = 0;                      // the impulse; positive drives the reading up
    float _gravity = 0.09f, _multiplier = 0.004f;
    float _beepDelay = 1;  // seconds per blink
    float _accelerationMultiplier = 0.5f;
    Vec2 _currentTouch{}, _previousTouch{};  // the finger, radio world units, this frame and the last
    bool _active = false;                    // upper half: the direction diode is shown
    float _lineWidth = 7.93f;                // the pointer's travel
    int32_t _touchState = 0;                 // 1 from a touch's start to its end
    Vec3 _touchPosWorld{};
    Vec2 _touchPosWorld2D{};
    bool _touch = false;  // a drag that began on the wheel's ring
    SequenceHandle _s1{}, _s2{}, _s3{};
    SequenceHandle _sDiodes{};  // the blink chain's current cycle

    // Kept from the original record; nothing reads them.
    float _direcitonTimer = 0;
    RoutineHandle _routineTurnOn{};
    int32_t _diodeNumber = 0, _frameCounter = 0, _mode = 0;
    float _analyicsTimer = 0, _timer = 0, _activeTimer = 0, _prevRotaiton = 0, _currentRotation = 0;
    Vec2 _hitInformation{};

    static constexpr float kRingInner = 1.7f, kRingOuter = 3.92f;
    static constexpr float kTickDegrees = 7, kSnippetDegrees = 100, kJumpDegrees = 15;
    static constexpr float kNoiseDegreesLow = 500, kNoiseDegreesHigh = 150;
    static constexpr float kHysteresis = 0.618f;
    static constexpr int32_t kResumeSeconds = 20;
    static constexpr float kStartUpSeconds = 3;

    // The pointer's local x. Setting it moves the pointer at once.
    float XArrow() const;
    void XArrow(float v);

    // ---- life and power ----
    void OnFirstFrame() override;
    void Init() override;
    void TurnOn() override;
    void TurnOff() override;
    bool IsPowered() const override { return deviceState != DeviceState::OFF; }
    void Stop(bool first);

    // ---- the per-frame update ----
    void OnFrame() override;
    // Whether a touch at `screenWorld` (reference units) lies on the wheel's ring.
    bool OnTheWheel(Vec2 screenWorld) const;
    void CheckPercent();

    // ---- diodes and the start-up show ----
    void StartAnimation();
    void DiodeSequence();

    // ---- click handlers ----
    void Trigget_Click_ButtonOnOff();
    void Trigget_Click_ButtonSugest();
    void Trigget_Click_ButtonShare();
    void Trigget_Click_ButtonGoToShop();

private:
    enum class DiodeSet { Idle, Positive, Negative };
    void ShowDiodeSet(DiodeSet set);
    DiodeSet DirectionSet() const { return _aura > 0 ? DiodeSet::Positive : DiodeSet::Negative; }
    Vec2 ToRadioWorld(Vec2 referenceUnits) const;
    // Reference units per radio world unit (the scale of TR_Wheel's parent).
    float RadioUnit() const;
    Vec2 WheelCentre() const;
    void UpdatePointer();
    void TurnWheel();
    void Tick();
    void StartNoise();
    void StopNoise();
    void UpdateLive();
    void KillStartUp();
    void OnStartUpDone();
    SequenceHandle BlinkThrice(SpriteRenderer* sprite);
    void Beep();
    void Play(std::string_view name);
    void AssertWired() const;
};

}  // namespace ecto
