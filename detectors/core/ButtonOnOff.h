#pragma once
// The power button's look: two UI images in one place, the passive ("off") one and the active
// ("on") one, of which exactly one is opaque. It does not listen to touches: the detector's
// click handler decides and calls TurnOn or TurnOff. A button on the same object that tints one
// of the two looks while pressed is handed the look that shows.
#include "detectors/core/DeviceBase.h"
#include "platform/core/Image.h"

namespace ecto {

class ButtonOnOff : public DeviceBase {
public:
    Ref<Image> Image_Passive;
    Ref<Image> Image_Active;

    // Shows the passive look from creation on.
    void Init() override;
    void TurnOn() override;
    void TurnOff() override;

private:
    void Show(float activeAlpha, float passiveAlpha);
};

}  // namespace ecto
