#pragma once
// The EMF meter's small "aura" needle and its display. The owning detector writes `angle` and
// chooses the side `aura` every frame; this widget only switches the display's "on" picture and
// glow and swings the needle home when switched off.
#include "detectors/core/DeviceBase.h"

namespace ecto {

class DeviceAuraMain : public DeviceBase {
public:
    Ref<SceneObject> Image_On;     // shown only while on
    Ref<SceneObject> Image_Idle;   // the idle face; nothing here touches it
    Ref<SceneObject> Sprite_Glow;  // shown only while on
    Ref<SceneObject> TR_Arrow;     // the needle, turned about z
    float angle = 0;               // degrees
    float aura = 1;                // +1 or -1: the side the needle swings to

    void Init() override;
    void TurnOn() override;
    // Hides the display at once and swings the needle back to 0 in a quarter of a second.
    void TurnOff() override;
    // Needle to 0 at once (local rotation).
    void ResetArrow();

private:
    void ShowOn(bool on);
};

}  // namespace ecto
