/*
 * Supplies the default power switch, the camera hand-over and the button steps that detectors
 * share. The steps call TurnOn, TurnOff and Init through their virtual slots, so a detector's own
 * overrides run inside them.
 */
#include "detectors/core/DeviceBase.h"

#include "detectors/core/NotificationBadge.h"
#include "platform/core/Engine.h"
#include "services/ManagerAds.h"

namespace ecto {

void DeviceBase::OnCreate() { Init(); }

void DeviceBase::SetNewCamera(Camera& camera) {
    if (SceneObject* cam = GO_Camera.Get()) GetEngine().Destroy(*cam);
    for (const Ref<Canvas>& canvas : {Canvas_Background, Canvas_Buttons})
        if (Canvas* c = canvas.Get()) c->renderCamera = &camera;
    Init();
}

void DeviceBase::Remove() { GetEngine().Destroy(Object()); }

void DeviceBase::Init() {}

void DeviceBase::TurnOn() { isOn = true; }

void DeviceBase::TurnOff() { isOn = false; }

void DeviceBase::TogglePower(bool isOff) {
    if (isOff) {
        TurnOn();
        return;
    }
    // The interstitial is requested while the detector is still on; without an ads manager the
    // switch-off simply goes ahead.
    if (ManagerAds* ads = ManagerAds::Instance()) ads->ShowInterstitial("StaticInterstitial");
    TurnOff();
}

void DeviceBase::SwitchOffAndRequest(const char* request) {
    // Switching off comes first, so the receiver of the request finds the detector already off.
    TurnOff();
    callBackSkin.Invoke(request);
}

void DeviceBase::SwitchOffToShop(OpacityGroup* badge) {
    SwitchOffAndRequest("GoToShop");
    NotificationBadge::Dismiss(GetEngine(), badge);
}

}  // namespace ecto
