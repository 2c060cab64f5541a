#pragma once
// A detector scene's own sound library: the clips the scene sets, each turned on the library's
// first frame into a record named after its clip (volume 1), which the detector hands to the
// sound manager's record forms (PlayEffect(DataSound*), PlayBackground(DataSound*)).
//
// The records are built once and never added to afterwards, so a pointer from GetSound stays
// valid for the library's life.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/AudioDevice.h"
#include "platform/core/Component.h"
#include "sound/DataSound.h"

namespace ecto {

class AudioLib : public Component {
public:
    // ---- set in the scene ----
    std::vector<std::shared_ptr<AudioClip>> arrayClips;

    // ---- built on the first frame: one record per clip, in order ----
    std::vector<DataSound> arraySoundsLib;

    void OnFirstFrame() override;
    // The first record of that name, or nullptr (which the sound manager ignores).
    DataSound* GetSound(std::string_view name);
};

}  // namespace ecto
