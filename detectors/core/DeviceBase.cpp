#include "detectors/core/DeviceBase.h"

namespace ecto {

void DeviceBase::OnCreate() { Init(); }

void DeviceBase::Init() {}

void DeviceBase::TurnOn() { isOn = true; }

void DeviceBase::TurnOff() { isOn = false; }

}  // namespace ecto
