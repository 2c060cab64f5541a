#include "platform/core/StepAccumulator.h"

namespace ecto {

int StepAccumulator::Advance(double realSeconds) {
    // NaN fails this test too.
    if (!(realSeconds > 0)) realSeconds = 0;
    _owed += realSeconds;
    // The first step is due a little early and each further one a little late: a display frame
    // that comes a hair early or late still steps once, and no frame steps twice just after one
    // stepped none.
    constexpr double first = kStep * (1.0 - kSlack), further = kStep * (1.0 + kSlack);
    int n = 0;
    if (_owed >= first) {
        do {
            _owed -= kStep;
            ++n;
        } while (_owed >= further && n < kMaxSteps);
    }
    if (_owed >= further) {
        // A stall: what the catch-up steps did not cover is gone, not saved up for later.
        _dropped += _owed;
        _owed = 0;
    }
    _steps += n;
    return n;
}

}  // namespace ecto
