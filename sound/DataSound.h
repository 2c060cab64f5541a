#pragma once
// One named sound of the library: the name callers ask for, its own loudness and its clip.
#include <memory>
#include <string>

#include "platform/core/AudioDevice.h"

namespace ecto {

class AudioDevice;

struct DataSound {
    std::string soundName = "l";
    float volume = 1;
    std::shared_ptr<AudioClip> sound;  // may be missing
    // Created by name and loaded from the app's sounds: such a sound keeps its volume when a
    // switch changes and keeps its player until it is stopped by name.
    bool isNative = false;
    int fileSoundID = -1;  // reserved; nothing reads it

    // Named after the clip, not native. A missing clip keeps the default name.
    static DataSound Create(std::shared_ptr<AudioClip> clip, float volume);
    // Named, native, and loaded at once through Init.
    static DataSound Create(std::string soundName, float volume, AudioDevice& device);
    // Loads the clip named soundName from the app's sounds; stays empty when there is none.
    void Init(AudioDevice& device);
};

}  // namespace ecto
