#pragma once
// The app's two time functions, on the engine's wall clock (which tests and the automation
// driver can move).
#include <cstdint>

namespace ecto {

class Clock;

class Common {
public:
    // Whole seconds since 1970-01-01 UTC, truncated toward zero.
    static int32_t TimeCurrent(const Clock& clock);
    // |TimeCurrent() - t1|: a stamp in the future also gives a positive count.
    static int32_t SecondsElapsed(const Clock& clock, int32_t t1);
};

}  // namespace ecto
