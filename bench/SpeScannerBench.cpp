// The live wing scanner: the cost of its per-frame update, logic only, against the 5 microsecond
// goal of every detector, with the heap allocations of whole steady frames (the update, the LED
// chase on both wings and the radar tracer with its beeps, all running on tween callbacks).
// Wide wings and a high reading make the chase step fastest, so this is the busiest live frame.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Spe
#include <benchmark/benchmark.h>

#include <chrono>

#include <string>

#include "bench/AllocationCounter.h"
#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kUpdateGoalNs = 5000;

// Only the scanner's scene, loaded by the skin harness of the tests with the built sounds.
struct ScannerOnly {
    test::SkinHarness h{
        {.skin = "DetectorSPE", .art = true, .sounds = test::SkinSounds::Built, .seed = 3, .record = false}};
    Engine& engine = h.e;
    SceneDeviceSPE* scanner = h.ControllerAs<SceneDeviceSPE>();

    ScannerOnly() {
        std::string error;
        h.PressButton("Trigger_ButtonClick_OnOff", error);
        for (int i = 0; i < 60 * 4; ++i) engine.Step();  // past the start-up show
        h.PressButton("Trigger_ButtonClick_Wings1", error);
        // A few seconds live, so every sound player and tween slot has been made.
        for (int i = 0; i < 60 * 5; ++i) engine.Step();
        scanner->SetEnabled(false);  // from here the benchmark calls the update itself
    }
};

void BM_SpeScannerLiveUpdate(benchmark::State& state) {
    ScannerOnly s;
    Clock::duration update{};
    int64_t frames = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        // Hold the reading high and the wings wide: the fastest chase and tracer.
        if (s.scanner->_percent < 80) s.scanner->_percent = 90;
        AllocationCounter counter;
        auto t0 = Clock::now();
        s.scanner->OnFrame();
        auto t1 = Clock::now();
        s.engine.Step();  // the rest of the frame: chase and tracer callbacks, sounds, tweens
        allocations += counter.Count();
        update += t1 - t0;
        ++frames;
    }
    if (!SceneDeviceSPE::isOnStatic || SceneDeviceSPE::_wingsMode != 1) state.SkipWithError("the scanner is not live");
    benchmark::DoNotOptimize(s.scanner->_arrowRotation);
    const double ns = std::chrono::duration<double, std::nano>(update).count() / static_cast<double>(frames);
    state.counters["update_ns_per_frame"] = ns;
    state.counters["ratio_to_5us_goal"] = ns / kUpdateGoalNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SpeScannerLiveUpdate);

}  // namespace
}  // namespace ecto
