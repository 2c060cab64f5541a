#pragma once
// One pooled player of the sound manager, on its own child object under the manager. Busy from
// the moment a sound is assigned until it is stopped or, for a sound that is not native, until
// the first frame after it has stopped playing.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "sound/AUDIO_TYPE.h"
#include "sound/DataSound.h"

namespace ecto {

class SceneObject;

class ItemAudioSource : public Component {
public:
    std::string sourceName;  // nothing reads or writes it
    AUDIO_TYPE audioType = AUDIO_TYPE::EFFECT;
    Ref<AudioPlayer> source;
    // A copy of the sound now assigned: the record may belong to a scene that unloads while
    // its sound still plays, so the player never points into someone else's list.
    std::optional<DataSound> dataSound;
    bool active = false;
    int32_t streamID = -1;  // reset by every volume update; nothing else reads it

    // A new object "ItemAudioSource" under `parent` with a player and an audio player.
    static ItemAudioSource& Create(SceneObject& parent);

    void PlayEffect(const DataSound& sound, bool looped);
    void PlayBackground(const DataSound& sound);
    void UpdateVolume();
    void StopSound();

    void OnFrame() override;

private:
    void Start(const DataSound& sound, AUDIO_TYPE type, bool looped, float factor);
    void Record(const char* action) const;
};

}  // namespace ecto
