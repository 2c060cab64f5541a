/*
 * Reads the wall clock as 32-bit seconds and measures the distance between stamps.
 */
#include "app/base/Common.h"

#include <cstdlib>

#include "platform/core/Clock.h"

namespace ecto {

int32_t Common::TimeCurrent(const Clock& clock) { return static_cast<int32_t>(clock.UtcSeconds()); }

int32_t Common::SecondsElapsed(const Clock& clock, int32_t t1) {
    // In 64 bits, as an int32_t difference could overflow.
    int64_t d = static_cast<int64_t>(TimeCurrent(clock)) - t1;
    return static_cast<int32_t>(d < 0 ? -d : d);
}

}  // namespace ecto
