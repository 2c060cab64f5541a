#pragma once
// The kind of a playing sound: an effect follows the effects switch, a background loop the
// backgrounds switch.
#include <cstdint>

namespace ecto {

enum class AUDIO_TYPE : int32_t { EFFECT = 0, BACKGROUND = 1 };

}  // namespace ecto
