#pragma once
// The voice numbers an audio device hands out (AudioDevice::OpenVoice), with each voice's
// stack (SetStack): a closed voice's number goes to the next voice opened, so a long run with
// players made and released keeps the table as small as the most voices open at once.
#include <cstddef>
#include <vector>

namespace ecto {

class VoiceTable {
public:
    // The lowest closed number, else a new one; its stack starts at 0.
    int Open();
    void Close(int voice) {
        if (IsOpen(voice)) _voices[static_cast<std::size_t>(voice)].open = false;
    }
    bool IsOpen(int voice) const {
        return voice >= 0 && voice < Count() && _voices[static_cast<std::size_t>(voice)].open;
    }
    // Numbers handed out so far, open or closed.
    int Count() const { return static_cast<int>(_voices.size()); }
    void SetStack(int voice, int stack) {
        if (IsOpen(voice)) _voices[static_cast<std::size_t>(voice)].stack = stack;
    }
    int Stack(int voice) const { return IsOpen(voice) ? _voices[static_cast<std::size_t>(voice)].stack : 0; }
    void Reserve(std::size_t voices) { _voices.reserve(voices); }

private:
    struct Voice {
        bool open = false;
        int stack = 0;
    };
    std::vector<Voice> _voices;
};

}  // namespace ecto
