/*
 * Hands out voice numbers as table indexes, resetting a reused entry whole so no old stack carries
 * over.
 */
#include "platform/core/VoiceTable.h"

namespace ecto {

int VoiceTable::Open() {
    for (std::size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].open) {
            _voices[i] = {.open = true, .stack = 0};
            return static_cast<int>(i);
        }
    _voices.push_back({.open = true, .stack = 0});
    return Count() - 1;
}

}  // namespace ecto
