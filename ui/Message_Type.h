#pragma once
// The kind of a message-log row, which picks its background colour.
#include <cstdint>

namespace ecto {

enum class Message_Type : int32_t { MESSAGE = 0, WARNING = 1, ERROR = 2 };

}  // namespace ecto
