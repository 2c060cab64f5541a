#pragma once
// The measure every detector benchmark takes of a live frame: the detector's own update timed
// alone (the component is disabled first, so the frame does not run it a second time), then the
// rest of the frame, with the heap allocations of the whole frame counted; reported against the
// 5 microsecond goal of every detector.
//
//   MeasureLiveUpdate(state, m.engine, *m.meter, [&] { Wave(m.engine, m.engine.Frame()); });
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "bench/AllocationCounter.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace ecto {

struct LiveUpdateDef {
    std::function<void()> beforeFrame{};  // what the test does to the frame first (wave, hold, turn)
    bool countBeforeFrame = false;        // its allocations count as the frame's (a finger's input)
};

inline void MeasureLiveUpdate(benchmark::State& state, Engine& engine, Component& detector,
                              const LiveUpdateDef& def = {}) {
    using Clock = std::chrono::steady_clock;
    constexpr double kUpdateGoalNs = 5000;
    detector.SetEnabled(false);
    Clock::duration update{};
    int64_t frames = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        if (def.beforeFrame && !def.countBeforeFrame) def.beforeFrame();
        AllocationCounter counter;
        if (def.beforeFrame && def.countBeforeFrame) def.beforeFrame();
        const auto t0 = Clock::now();
        detector.OnFrame();
        const auto t1 = Clock::now();
        engine.Step();  // the rest of the frame: sound players, tweens, routines, clocks
        allocations += counter.Count();
        update += t1 - t0;
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(update).count() / static_cast<double>(frames);
    state.counters["update_ns_per_frame"] = ns;
    state.counters["ratio_to_5us_goal"] = ns / kUpdateGoalNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace ecto
