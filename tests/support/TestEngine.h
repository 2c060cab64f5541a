#pragma once
// A quiet engine at the fixed 1/60 s frame time, with helpers to run frames.
#include <cstdint>

#include "platform/core/Engine.h"

namespace ecto::test {

struct TestEngine {
    static constexpr uint64_t kSeed = 7;
    explicit TestEngine(uint64_t seed = kSeed) : engine(EngineDef{.seed = seed, .echoLog = false}) {}
    Engine engine;
    // Runs `n` frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    // Runs frames until `seconds` of frame time have passed since the current frame.
    void Seconds(double seconds) {
        double end = engine.GetClock().Time() + seconds - 1e-9;
        while (engine.GetClock().Time() < end) engine.Step();
    }
    double Now() { return engine.GetClock().Time(); }
};

}  // namespace ecto::test
