#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace ecto {

void Clock::UseFixed(double fixedDt, double startUtc) {
    _mode = Mode::Fixed;
    _fixedDt = fixedDt > 0 ? fixedDt : 1.0 / 60.0;
    _startUtc = startUtc;
}

void Clock::UseReal() { _mode = Mode::Real; }

void Clock::BeginFrame(double measuredDt) {
    // The first frame has no time before it; a stalled real frame is capped so a debugger
    // pause does not turn into one giant step.
    if (_frames == 0)
        _dt = 0;
    else if (_mode == Mode::Fixed)
        _dt = _fixedDt;
    else
        _dt = measuredDt < 0 ? 0 : (measuredDt > 0.25 ? 0.25 : measuredDt);
    _time += _dt;
    ++_frames;
}

double Clock::UtcSeconds() const {
    if (_mode == Mode::Fixed) return _startUtc + _time + _wallShift;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() + _wallShift;
}

double Clock::LocalSeconds() const {
    double utc = UtcSeconds();
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return utc + static_cast<double>(local.tm_gmtoff);
}

}  // namespace ecto
