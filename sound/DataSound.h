#pragma once
// One named sound of the library.
#include <memory>
#include <string>

#include "platform/core/AudioDevice.h"

namespace ecto {

class AudioDevice;

struct DataSound {
    std::string soundName = "l";
    float volume = 1;
    std::shared_ptr<AudioClip> sound;
    bool isNative = false;
    int fileSoundID = -1;

    static DataSound Create(std::shared_ptr<AudioClip> clip, float volume);
    static DataSound Create(std::string soundName, float volume, AudioDevice& device);
    // Loads the clip named soundName from the app's sounds; stays empty when there is none.
    void Init(AudioDevice& device);
};

}  // namespace ecto
