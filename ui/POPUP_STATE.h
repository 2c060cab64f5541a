#pragma once
// The life cycle of a pop-up: hidden, fully shown and interactive, or fading in.
#include <cstdint>

namespace ecto {

enum class POPUP_STATE : int32_t { PASSIVE = 0, ACTIVE = 1, IN_PROCESS = 2 };

}  // namespace ecto
