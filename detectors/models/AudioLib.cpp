/*
 * Turns the scene's clips into records on the first frame, then finds them by a linear name scan;
 * before that frame lookups find nothing.
 */
#include "detectors/models/AudioLib.h"

namespace ecto {

void AudioLib::OnFirstFrame() {
    arraySoundsLib.clear();
    arraySoundsLib.reserve(arrayClips.size());
    for (const std::shared_ptr<AudioClip>& clip : arrayClips) arraySoundsLib.push_back(DataSound::Create(clip, 1));
}

DataSound* AudioLib::GetSound(std::string_view name) {
    for (DataSound& sound : arraySoundsLib)
        if (sound.soundName == name) return &sound;
    return nullptr;
}

}  // namespace ecto
