// The live Soviet meter: the cost of its per-frame update, logic only, against a 5 microsecond
// goal, with the heap allocations of steady frames (beside the EMF meter's in EmfMeterBench.cpp).
// The phone is waved about and the knob turned now and then, so the gain, the beep pace and the
// lamps keep changing.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Soviet
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "detectors/models/ItemSovietKnob.h"
#include "detectors/models/SceneDeviceSoviet.h"
#include "platform/core/Engine.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kUpdateGoalNs = 5000;

// Only the detector scene, loaded by the skin harness of the tests with the built sounds.
struct SovietOnly {
    test::SkinHarness h{
        {.skin = "DetectorSoviet", .art = true, .sounds = test::SkinSounds::Built, .seed = 3, .record = false}};
    Engine& engine = h.e;
    SceneDeviceSoviet* meter = h.ControllerAs<SceneDeviceSoviet>();
    ItemSovietKnob* knob = meter->FakeRotator->Get<ItemSovietKnob>();

    SovietOnly() {
        meter->Trigger_ButtonClick_OnOff();
        // Past the start-up show, with every sound player made.
        for (int i = 0; i < 60 * 10; ++i) Frame();
        // From here the benchmark calls the update itself, once per frame.
        meter->SetEnabled(false);
    }
    // A phone waved about and a knob turned every two seconds.
    void Wave() {
        const int64_t f = engine.Frame();
        engine.GetInput().SetAcceleration({0, 0, (f / 7) % 2 ? -0.6f : -1.0f});
        if (f % 120 == 0) knob->SetAngle(static_cast<float>((f / 120) % 11) * 25);
    }
    void Frame() {
        Wave();
        engine.Step();
    }
};

void BM_SovietMeterLiveUpdate(benchmark::State& state) {
    SovietOnly m;
    Clock::duration update{};
    int64_t frames = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        m.Wave();
        AllocationCounter counter;
        auto t0 = Clock::now();
        m.meter->OnFrame();
        auto t1 = Clock::now();
        m.engine.Step();  // the rest of the frame: sound players, tweens, clocks
        allocations += counter.Count();
        update += t1 - t0;
        ++frames;
    }
    benchmark::DoNotOptimize(m.meter->_arrowRotation);
    if (m.meter->_startAnimationPlaying || !m.meter->isOn) state.SkipWithError("the Soviet meter is not live");
    const double ns = std::chrono::duration<double, std::nano>(update).count() / static_cast<double>(frames);
    state.counters["update_ns_per_frame"] = ns;
    state.counters["ratio_to_5us_goal"] = ns / kUpdateGoalNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SovietMeterLiveUpdate);

}  // namespace
}  // namespace ecto
