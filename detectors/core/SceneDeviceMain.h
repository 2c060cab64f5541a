#pragma once
// The classic EMF meter, assembled from the widgets: a needle (ItemArrow), an LED row
// (ItemDiods), the aura needle (DeviceAuraMain) and the power button (ButtonOnOff). Its tuning
// is fixed in code, unlike the server-tuned model (SceneDeviceMainNewNew).
//
// Power on: STARTING while the LED wave runs and the needle rests, ON 2.3 s later. While ON the
// needle takes one random-walk step per frame (kicks, gravity, the phone's motion), the LEDs
// and beeps follow the reading, and the aura needle, when on, follows the main needle past
// half scale. SceneDeviceMainNew is the same meter with a different per-frame update; it
// overrides UpdateLive only.
//
// Sections: fields - life and power - the per-frame update - click handlers.
#include "detectors/core/ButtonOnOff.h"
#include "detectors/core/DeviceAuraMain.h"
#include "detectors/core/DeviceBase.h"
#include "detectors/core/DeviceState.h"
#include "detectors/core/ItemArrow.h"
#include "detectors/core/ItemDiods.h"
#include "detectors/core/RandomWalk.h"
#include "platform/core/OpacityGroup.h"
#include "platform/core/Routine.h"

namespace ecto {

class SceneDeviceMain : public DeviceBase {
public:
    // ---- set in the scene (also DeviceBase's Canvas_Background and Canvas_Buttons) ----
    Ref<OpacityGroup> CG_Notification;

    // ---- state (public for tests and tools) ----
    DeviceState deviceState = DeviceState::OFF;

    // ---- set in the scene ----
    Ref<ItemDiods> Item_Diods;
    Ref<DeviceAuraMain> Item_DeviceAura;
    Ref<ButtonOnOff> Button_OnOff;
    Ref<ItemArrow> Item_Arrow;

    // ---- state ----
    float _gravity = 0;
    float _beepDelay = 0;
    float _multiplier = 0;
    float _prevRotaiton = 0;
    float _currentRotation = 0;
    float _timer = 0;
    float _arrowRotation = 0;  // the impulse; positive drives the reading up
    float _accelerationMultiplier = 0;
    int32_t _randNumber = 0;
    int32_t _prevRandNumber = 0;
    int32_t _differenceLimit = 0;
    int32_t _frameCounter = 0;
    float _activeTimer = 0;
    bool _active = false;  // warm-up: motion is ignored
    float _direcitonTimer = 0;
    float _aura = 0;  // kept from the original record; the aura's side lives in Item_DeviceAura.aura
    RoutineHandle _routineTurnOn{};

    // ---- life and power ----
    void OnFirstFrame() override;
    void Init() override;
    void TurnOn() override;
    // Runs whole in any state, so the switch-off sound plays even when already off.
    void TurnOff() override;
    bool IsPowered() const override { return deviceState != DeviceState::OFF; }
    void ResetArrow(bool anim);
    Routine DelayTurnOn(float delay);
    void ResetParams();

    // ---- the per-frame update ----
    void OnFrame() override;
    // Lights as many LEDs as the reading reaches and applies that level's tuning.
    void UpdateDiodsOn();
    // The level table: gravity, kick gain and beep interval for `index` lit LEDs.
    void SetArrowParams(int index);
    void IncreaseSpeed(int diff);
    void Acceleration(float z);
    void SetAceleration(float z);

    // ---- click handlers ----
    void Trigget_Click_ButtonOnOff();
    void Trigger_Click_ButtonAuraOnOff();
    void Trigget_Click_ButtonSugest();
    void Trigget_Click_ButtonShare();
    void Trigget_Click_ButtonGoToShop();

protected:
    // One live frame of this model.
    virtual void UpdateLive();
    // The steps both models share: impulse clamp, beep, LEDs, needle, gravity, kick, warm-up,
    // and the motion gain the phone's motion picks with `gain`.
    void UpdateNeedle(const walk::MotionGain& gain);
    // A fresh tremble of the aura needle, within +-1.5 degrees.
    float AuraTremble();
    void SetAuraRotation();

private:
    void AssertWired() const;
};

}  // namespace ecto
