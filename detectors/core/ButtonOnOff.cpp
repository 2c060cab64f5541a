#include "detectors/core/ButtonOnOff.h"

#include <cassert>

#include "platform/core/Button.h"

namespace ecto {

void ButtonOnOff::Init() { TurnOff(); }

void ButtonOnOff::TurnOn() {
    isOn = true;
    Show(1, 0);
}

void ButtonOnOff::TurnOff() {
    isOn = false;
    Show(0, 1);
}

void ButtonOnOff::Show(float activeAlpha, float passiveAlpha) {
    assert(Image_Passive && Image_Active && "ButtonOnOff needs Image_Passive and Image_Active set in the scene");
    if (!Image_Passive || !Image_Active) return;
    Image_Active->color = Color::White(activeAlpha);
    Image_Passive->color = Color::White(passiveAlpha);
    // The press tint follows the look that shows: on a button tinting the hidden one, a press
    // while on would give no feedback at all.
    Button* button = Object().Get<Button>();
    if (!button) return;
    Graphic* target = button->targetGraphic.Get();
    Image* shown = activeAlpha > 0 ? Image_Active.Get() : Image_Passive.Get();
    if (target == shown || (target != Image_Active.Get() && target != Image_Passive.Get())) return;
    target->tint = {};
    button->targetGraphic = shown;
}

}  // namespace ecto
