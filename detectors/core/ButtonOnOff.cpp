/*
 * Swaps the alpha of two images so that the button's look follows isOn; creation counts as
 * switching off.
 */
#include "detectors/core/ButtonOnOff.h"

#include <cassert>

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
    // Where asserts are compiled out, an unset image leaves both colours untouched.
    if (!Image_Passive || !Image_Active) return;
    Image_Active->color = Color::White(activeAlpha);
    Image_Passive->color = Color::White(passiveAlpha);
}

}  // namespace ecto
