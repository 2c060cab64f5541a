#include "detectors/core/DeviceBase.h"

#include "services/ManagerAds.h"

namespace ecto {

void DeviceBase::OnCreate() { Init(); }

void DeviceBase::Init() {}

void DeviceBase::TurnOn() { isOn = true; }

void DeviceBase::TurnOff() { isOn = false; }

void DeviceBase::TogglePower(bool isOff) {
    if (isOff) {
        TurnOn();
        return;
    }
    if (ManagerAds* ads = ManagerAds::Instance()) ads->ShowInterstitial("StaticInterstitial");
    TurnOff();
}

void DeviceBase::SwitchOffAndRequest(const char* request) {
    TurnOff();
    callBackSkin.Invoke(request);
}

}  // namespace ecto
