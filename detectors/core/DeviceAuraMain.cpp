/*
 * Shows and hides the aura display and animates its needle home. TurnOn and TurnOff act only on a
 * change of isOn, so repeated calls cost nothing. While the widget is on, its owner writes angle
 * and turns the needle; after TurnOff a number tween does both until it reaches 0.
 */
#include "detectors/core/DeviceAuraMain.h"

#include <cassert>
#include <utility>

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr float kSwingBackSeconds = 0.25f;
}

void DeviceAuraMain::Init() {
    angle = 0;
    aura = 1;
    ShowOn(false);
    isOn = false;
}

void DeviceAuraMain::TurnOn() {
    if (isOn) return;
    ShowOn(true);
    isOn = true;
    angle = 0;
    if (TR_Arrow) TR_Arrow->transform.SetRotation(0);
}

void DeviceAuraMain::TurnOff() {
    if (!isOn) return;
    ShowOn(false);
    // Saved before angle is cleared, because the swing has to start where the needle stands now,
    // not at 0.
    const float from = angle;
    isOn = false;
    angle = 0;
    assert(TR_Arrow && "DeviceAuraMain needs TR_Arrow set in the scene");
    if (!TR_Arrow) return;
    TweenSystem& numbers = GetEngine().NumberTweens();
    // An earlier swing still running would write its own values to the same needle, so it is ended
    // first.
    numbers.KillAllOn(*TR_Arrow);
    // The needle is the tween's anchor; the widget may go first when the scene is torn down.
    Ref<DeviceAuraMain> self = this;
    TweenOptions swing;
    swing.onUpdate = [self](float value) {
        if (!self) return;
        self->angle = value;
        self->TR_Arrow->transform.SetRotation(value);
    };
    numbers.Start(Number(*TR_Arrow, from, 0, kSwingBackSeconds), std::move(swing));
}

void DeviceAuraMain::ResetArrow() {
    angle = 0;
    if (TR_Arrow) TR_Arrow->transform.SetLocalRotation(0);
}

void DeviceAuraMain::ShowOn(bool on) {
    assert(Image_On && Sprite_Glow && "DeviceAuraMain needs Image_On and Sprite_Glow set in the scene");
    if (Image_On) Image_On->SetActive(on);
    if (Sprite_Glow) Sprite_Glow->SetActive(on);
}

}  // namespace ecto
