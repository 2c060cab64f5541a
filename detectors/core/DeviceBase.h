#pragma once
// The on/off contract shared by every detector controller and by the small on/off widgets
// inside a detector scene (the power button, the aura needle). Detectors are scene controllers
// (SceneBase), so the widgets are too; they simply never use the camera or the action.
//
// Creation runs Init through the virtual slot, so the most derived Init sees a wired scene
// (the engine creates components after the whole scene is built). A model that must stay idle
// until the main controller hands it the camera overrides OnCreate to skip this.
#include "app/SceneBase.h"

namespace ecto {

class DeviceBase : public SceneBase {
public:
    bool isOn = false;

    void OnCreate() override;
    virtual void Init();
    virtual void TurnOn();
    virtual void TurnOff();

protected:
    // The steps every detector's buttons share, so that a new skin's handlers stay one line:
    // the power button switches on when off, and otherwise asks for the switch-off
    // interstitial before switching off; the rate, share and selector buttons switch off
    // before raising their request through callBackSkin.
    void TogglePower(bool isOff);
    void SwitchOffAndRequest(const char* request);
};

}  // namespace ecto
