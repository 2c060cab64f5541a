#pragma once
// Turns real time into whole logic steps of 1/60 s, so the app's per-frame dynamics (random
// walks, kicks, beep timers) keep their pace whatever the display does. A display frame hands
// in the real seconds since the previous one and runs the steps it is given, then draws once:
// at 120 or 144 Hz some display frames step nothing, at 30 Hz each steps twice. After a stall
// (a hidden page, a long task, a debugger) only a few catch-up steps run and the rest of the
// time is dropped, so the app never races through a burst of frames nobody sees.
//
// The first step of a display frame is given a little early and a second one a little late
// (kSlack of a step either way): display frames that come a hair off 1/60 s (timer jitter, a
// 59.94 or 61 Hz panel) still step once each instead of none and then two by turns. The time
// stays owed, so over a second exactly 60 steps run; the logic trails real time by less than
// a step and a half.
#include <cstdint>

namespace ecto {

class StepAccumulator {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxSteps = 4;  // per display frame: the most a stall is caught up by
    static constexpr double kSlack = 0.25;

    // The first display frame steps once: start-up has no time before it.
    StepAccumulator() = default;

    // A display frame `realSeconds` after the previous one: how many steps it runs (0 to
    // kMaxSteps). Negative or absurd values count as no time.
    int Advance(double realSeconds);

    int64_t Steps() const { return _steps; }            // handed out since the start
    double DroppedSeconds() const { return _dropped; }  // real time given up after stalls
    double Owed() const { return _owed; }               // seconds not yet stepped (may be < 0)

private:
    double _owed = kStep;
    int64_t _steps = 0;
    double _dropped = 0;
};

}  // namespace ecto
