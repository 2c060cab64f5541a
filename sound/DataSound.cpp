/*
 * Builds sound records either around a clip already in hand or from a name, which Init turns into
 * a clip through the device.
 */
#include "sound/DataSound.h"

namespace ecto {

DataSound DataSound::Create(std::shared_ptr<AudioClip> clip, float volume) {
    DataSound d;
    // Read before the move below empties clip.
    if (clip) d.soundName = clip->name;
    d.volume = volume;
    d.sound = std::move(clip);
    d.isNative = false;
    return d;
}

DataSound DataSound::Create(std::string soundName, float volume, AudioDevice& device) {
    DataSound d;
    d.soundName = std::move(soundName);
    d.volume = volume;
    d.isNative = true;
    d.Init(device);
    return d;
}

void DataSound::Init(AudioDevice& device) { sound = device.LoadClip(soundName); }

}  // namespace ecto
