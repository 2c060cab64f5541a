#pragma once
// The on/off contract shared by every detector controller and by the small on/off widgets
// inside a detector scene (the power button, the aura needle). Detectors are scene controllers
// (SceneBase), so the widgets are too; they simply never use the camera or the action.
//
// Creation runs Init through the virtual slot, so the most derived Init sees a wired scene
// (the engine creates components after the whole scene is built). A model that must stay idle
// until the main controller hands it the camera overrides OnCreate to skip this.
//
// Every detector takes the camera the same way, so the hand-over lives here: a detector's
// controller sets its two canvases in the scene and needs no SetNewCamera or Remove of its own.
#include "app/base/SceneBase.h"
#include "platform/core/OpacityGroup.h"

namespace ecto {

class DeviceBase : public SceneBase {
public:
    // ---- set in the scene (detectors; either may be absent; the widgets leave them empty) ----
    Ref<Canvas> Canvas_Background;
    Ref<Canvas> Canvas_Buttons;

    bool isOn = false;

    void OnCreate() override;
    // Destroys the scene's own camera, renders Canvas_Background and Canvas_Buttons through
    // `camera`, then runs Init through the virtual slot. Canvas_PopUp is left alone.
    void SetNewCamera(Camera& camera) override;
    // Destroys the controller's own object.
    void Remove() override;
    virtual void Init();
    virtual void TurnOn();
    virtual void TurnOff();
    // Whether the detector is switched on (its start-up show included): the main controller
    // keeps the screen awake while it is. A model that keeps its power elsewhere than `isOn`
    // says so here.
    virtual bool IsPowered() const { return isOn; }

protected:
    // The steps every detector's buttons share, so that a new skin's handlers stay one line:
    // the power button switches on when off, and otherwise asks for the switch-off
    // interstitial before switching off; the rate, share and selector buttons switch off
    // before raising their request through callBackSkin.
    void TogglePower(bool isOff);
    void SwitchOffAndRequest(const char* request);
    // The selector button of a skin with a notification badge: switch off, ask for the
    // selector, and dismiss the badge for good.
    void SwitchOffToShop(OpacityGroup* badge);
};

}  // namespace ecto
