// The live Soviet meter: the cost of its per-frame update, logic only, against a 5 microsecond
// goal, with the heap allocations of steady frames (beside the EMF meter's in EmfMeterBench.cpp).
// The phone is waved about and the knob turned now and then, so the gain, the beep pace and the
// lamps keep changing.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Soviet
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/LiveUpdate.h"
#include "detectors/models/ItemSovietKnob.h"
#include "detectors/models/SceneDeviceSoviet.h"
#include "platform/core/Engine.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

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
    MeasureLiveUpdate(state, m.engine, *m.meter, {.beforeFrame = [&] { m.Wave(); }});
    benchmark::DoNotOptimize(m.meter->_arrowRotation);
    if (m.meter->_startAnimationPlaying || !m.meter->isOn) state.SkipWithError("the Soviet meter is not live");
}
BENCHMARK(BM_SovietMeterLiveUpdate);

}  // namespace
}  // namespace ecto
