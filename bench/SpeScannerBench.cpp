// The live wing scanner: the cost of its per-frame update, logic only, against the 5 microsecond
// goal of every detector, with the heap allocations of whole steady frames (the update, the LED
// chase on both wings and the radar tracer with its beeps, all running on tween callbacks).
// Wide wings and a high reading make the chase step fastest, so this is the busiest live frame.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Spe
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/LiveUpdate.h"
#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Engine.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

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
    // Hold the reading high and the wings wide: the fastest chase and tracer.
    MeasureLiveUpdate(state, s.engine, *s.scanner, {.beforeFrame = [&] {
                          if (s.scanner->_percent < 80) s.scanner->_percent = 90;
                      }});
    if (!SceneDeviceSPE::SharedOf(s.engine).isOnStatic || SceneDeviceSPE::SharedOf(s.engine)._wingsMode != 1)
        state.SkipWithError("the scanner is not live");
    benchmark::DoNotOptimize(s.scanner->_arrowRotation);
}
BENCHMARK(BM_SpeScannerLiveUpdate);

}  // namespace
}  // namespace ecto
