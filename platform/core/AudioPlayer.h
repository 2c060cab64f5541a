#pragma once
// An audio player on a scene object: one clip at a time, with volume, loop and play state.
#include <memory>

#include "platform/core/AudioDevice.h"
#include "platform/core/Component.h"

namespace ecto {

class AudioPlayer : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    int stack = 0;  // see AudioDevice::SetStack

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float v);

    void OnCreate() override;
    void OnDestroyed() override;

private:
    int _voice = -1;
};

}  // namespace ecto
