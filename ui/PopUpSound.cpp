/*
 * Keeps no switch state of its own: each click changes the sound manager, then all three looks are
 * read back from it.
 */
#include "ui/PopUpSound.h"

#include "platform/core/Image.h"
#include "platform/core/SceneObject.h"
#include "sound/ManagerSounds.h"

namespace ecto {

namespace {
void Look(const Ref<Button>& button, bool on) {
    Button* b = button.Get();
    if (Image* img = b ? b->Object().Get<Image>() : nullptr)
        img->sprite = on ? PopUpSound::kSpriteOn : PopUpSound::kSpriteOff;
}
}  // namespace

void PopUpSound::Activate(bool animation) {
    // Runs ahead of the base call, which returns early when the pop-up is ACTIVE, so the looks are
    // refreshed even then.
    SyncSwitches();
    PopUpBase::Activate(animation);
}

void PopUpSound::SyncSwitches() {
    Look(Button_SwitchAll, ManagerSounds::SoundsOn());
    Look(Button_SwitchEffects, ManagerSounds::SoundOnEffects());
    Look(Button_SwitchBackgrounds, ManagerSounds::SoundOnBackgrounds());
}

void PopUpSound::Trigger_Click_SwitchAll() {
    ManagerSounds::ChangeState();
    // All three are redrawn because the master switch also changes the other two.
    SyncSwitches();
}

void PopUpSound::Trigger_Click_SwitchEffects() {
    ManagerSounds::SetSoundOnEffects(!ManagerSounds::SoundOnEffects());
    SyncSwitches();
}

void PopUpSound::Trigger_Click_SwitchBackgrounds() {
    ManagerSounds::SetSoundOnBackgrounds(!ManagerSounds::SoundOnBackgrounds());
    SyncSwitches();
}

}  // namespace ecto
