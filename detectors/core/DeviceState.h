#pragma once
// The power state of a detector. Stored as a 32-bit integer, so the values are fixed.
#include <cstdint>

namespace ecto {

enum class DeviceState : int32_t {
    STARTING = 0,  // switched on, start-up animation running, readings not yet live
    ON = 1,        // live
    OFF = 2,       // switched off
};

}  // namespace ecto
