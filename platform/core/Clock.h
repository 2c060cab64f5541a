#pragma once
// Frame time and wall clocks. A headless run uses a fixed frame time and a virtual wall clock
// that advances with it, so a run repeats exactly; the window uses real time. Either way the
// wall clock can be moved (the automation driver's "clock +S", tests of time stamps).
#include <cstdint>

namespace ecto {

class Clock {
public:
    enum class Mode { Fixed, Real };

    // Fixed mode: every frame lasts fixedDt seconds and the wall clock starts at startUtc.
    void UseFixed(double fixedDt, double startUtc);
    void UseReal();
    Mode GetMode() const { return _mode; }

    // Called by the engine at the start of every frame (measuredDt: real seconds since the last
    // frame, ignored in fixed mode).
    void BeginFrame(double measuredDt);

    float DeltaTime() const { return static_cast<float>(_dt); }
    double Time() const { return _time; }  // frame time since start, in seconds
    int64_t FrameCount() const { return _frames; }
    double FixedDt() const { return _fixedDt; }

    int TargetFrameRate() const { return _targetFps; }
    void SetTargetFrameRate(int fps) { _targetFps = fps > 0 ? fps : 60; }

    // Seconds since 1970-01-01 UTC, and the same shifted by the local time zone.
    double UtcSeconds() const;
    double LocalSeconds() const;
    // Moves both wall clocks (negative moves them back).
    void ShiftWall(double seconds) { _wallShift += seconds; }

private:
    Mode _mode = Mode::Fixed;
    double _fixedDt = 1.0 / 60.0;
    double _dt = 0;
    double _time = 0;
    int64_t _frames = 0;
    double _startUtc = 1.7e9;
    double _wallShift = 0;
    int _targetFps = 60;
};

}  // namespace ecto
