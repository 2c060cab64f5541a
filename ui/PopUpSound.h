#pragma once
// The sound switches a person can reach: all sound, effects and background loops, each a
// switch whose look shows the stored state. The master switch sets both others to its own
// value; the two others then change on their own.
#include "platform/core/Button.h"
#include "ui/PopUpBase.h"

namespace ecto {

class PopUpSound : public PopUpBase {
public:
    static constexpr const char* kSpriteOn = "ui/switch_on";
    static constexpr const char* kSpriteOff = "ui/switch_off";

    // The switches; each shows its state through the image on the button's object.
    Ref<Button> Button_SwitchAll;
    Ref<Button> Button_SwitchEffects;
    Ref<Button> Button_SwitchBackgrounds;

    // Shows the switches as they are stored.
    void Activate(bool animation) override;
    // Bound to the sound button in the corner of the overlay.
    void Trigger_ButtonClick_Sound() { Activate(true); }
    void Trigger_Click_SwitchAll();
    void Trigger_Click_SwitchEffects();
    void Trigger_Click_SwitchBackgrounds();
    // Sets each switch's look from the sound manager's switches.
    void SyncSwitches();
};

}  // namespace ecto
