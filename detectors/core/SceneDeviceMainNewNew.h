#pragma once
// The EMF meter of the default skin, in the form the remote settings tune. It drives its
// needles and LEDs directly (only the power button is a widget) and reads every tuning value
// live from DataParamsMainDevice, so a set received from the server applies on the next frame.
//
// The reading, -50..50, is a random walk applied once per frame (never scaled by frame time):
// a rotation impulse pushed up by random kicks and pulled down by the band's gravity moves the
// needle, with a little noise, scaled by a gain that the phone's motion picks after a warm-up.
// The reading's band (0: -40 or less ... 5: above 40) lights that many LEDs and chooses the
// beep interval, gravity and kick gain. Timers (beeps, warm-up, direction) count frame time.
//
// Life: nothing happens at creation; SetNewCamera (from the main controller) puts it OFF with
// the needle at its stop. Power on runs a 2.3 s LED start-up show with the needle frozen, then
// the meter is live. A live frame allocates nothing.
//
// Sections: fields (scene, then state) - life and power - the per-frame update and its steps -
// LEDs - click handlers.
#include <string>
#include <vector>

#include "detectors/core/ButtonOnOff.h"
#include "detectors/core/DeviceBase.h"
#include "detectors/core/DeviceState.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/TweenSystem.h"

namespace ecto {

class SceneDeviceMainNewNew : public DeviceBase {
public:
    static constexpr int kLeds = 5;

    // ---- set in the scene (also DeviceBase's Canvas_Background and Canvas_Buttons) ----
    Ref<OpacityGroup> CG_Notification;
    Ref<ButtonOnOff> Button_OnOff;
    Ref<SceneObject> _spriteArrow;                     // the main needle's pivot, turned about z
    Ref<SceneObject> _spriteArrowSmall;                // the aura needle
    Ref<SceneObject> _spriteButtonGlow;                // shown while the aura needle is on
    std::vector<Ref<SpriteRenderer>> _arrayDiodeOn;    // LED bodies, index 0 lights first
    std::vector<Ref<SpriteRenderer>> _arrayDiodeGlow;  // LED halos, same order
    float minAngle = 360;                              // the needle's z angle after switch-off

    // ---- state (written only by the meter; public for tests and tools) ----
    DeviceState deviceState = DeviceState::OFF;  // this model uses OFF and ON only
    bool _startAnimation = false;                // the LED show is due on the next live frame
    bool _startAnimationPlaying = false;         // the show is running: the meter is frozen
    bool _active = false;                        // warm-up: motion does not change the gain yet
    bool _auraOn = false;
    int32_t _randNumber = 0;
    int32_t _prevRandNumber = 0;
    int32_t _frameCounter = 0;
    int32_t _aura = 1;         // +1 or -1: the side the aura needle swings to
    float _arrowRotation = 0;  // the impulse; positive drives the reading up
    float _gravity = 0;
    float _multiplier = 0;
    float _timer = 0;
    float _beepDelay = 0;
    float _accelerationMultiplier = 0;
    float _activeTimer = 0;
    float _direcitonTimer = 0;
    float _prevRotaiton = 0;
    float _currentRotation = 0;
    float _realAngle = 360;  // the main needle's z angle
    SequenceHandle _sStarting{};
    std::vector<SequenceHandle> _arraySeq;

    SceneDeviceMainNewNew();

    // ---- life and power ----
    void OnCreate() override {}  // idle until the main controller hands over the camera
    void OnFirstFrame() override;
    void Init() override;
    void TurnOn() override;
    void TurnOff() override;
    bool IsPowered() const override { return deviceState != DeviceState::OFF; }
    void ResetParams();

    // The reading, -50..50: (315 - _realAngle) / 0.9. Setting it turns the needle at once.
    float ArrowAngle() const;
    void ArrowAngle(float v);
    // The aura needle's z angle in degrees (read back as the engine reports it, in [0, 360)).
    float ArrowLittleAngle() const;
    void ArrowLittleAngle(float v);
    // The band of a reading: 0 for -40 or less, 1 up to -20, 2 up to 0, 3 up to 20, 4 up to 40, 5 above.
    static int BandOf(float reading);

    // ---- the per-frame update ----
    void OnFrame() override;

    // ---- LEDs ----
    void DiodeOn();
    void DiodeSequence();
    void DiodAnimate(SpriteRenderer& sp, float delay);
    void DiodBlink(SpriteRenderer& sp);
    void DiodeOff();

    // ---- click handlers ----
    void Trigget_Click_ButtonOnOff();
    void Trigger_Click_ButtonAuraOnOff();
    void Trigget_Click_ButtonSugest();
    void Trigget_Click_ButtonShare();
    void Trigget_Click_ButtonGoToShop();

private:
    void UpdateDirection(float dt);
    float MoveNeedle(float reading);
    void Kick();
    void UpdateMotion();
    void UpdateAura();
    // A 0.25 s turn of the aura needle back to 0, the shortest way.
    void SwingAuraHome();
    void SetLedOpacity(int index, float alpha);
    void AssertWired() const;
};

}  // namespace ecto
