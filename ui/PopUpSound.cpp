#include "ui/PopUpSound.h"

#include "sound/ManagerSounds.h"

namespace ecto {

namespace {
void Look(const Ref<Image>& image, bool on) {
    if (Image* img = image.Get()) img->sprite = on ? PopUpSound::kSpriteOn : PopUpSound::kSpriteOff;
}
}  // namespace

void PopUpSound::Activate(bool animation) {
    SyncSwitches();
    PopUpBase::Activate(animation);
}

void PopUpSound::SyncSwitches() {
    Look(Image_SwitchAll, ManagerSounds::SoundsOn());
    Look(Image_SwitchEffects, ManagerSounds::SoundOnEffects());
    Look(Image_SwitchBackgrounds, ManagerSounds::SoundOnBackgrounds());
}

void PopUpSound::Trigger_Click_SwitchAll() {
    ManagerSounds::ChangeState();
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
