#pragma once
// The look of a row button in the skin selector.
#include <cstdint>

namespace ecto {

enum class ButtonType : int32_t { SELECTABLE = 0, SELECTED = 1 };

}  // namespace ecto
