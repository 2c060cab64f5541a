// The live EMF meter (the default skin, server-tuned model): the cost of its per-frame update,
// logic only, against a 5 microsecond goal, with the heap allocations of steady frames; and
// the frames per second of the whole app headless (main scene and detector, drawing off)
// with the meter live, against a goal of 20,000.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Emf
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/LiveUpdate.h"
#include "detectors/core/SceneDeviceMainNewNew.h"
#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "scenes/Scenes.h"
#include "tests/support/PressButton.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kAppGoalFps = 20000;

// Presses the button bound to `handler`, as a touch would: the tests' press path.
bool Press(Engine& engine, const char* handler) {
    std::string error;
    return test::PressButton(engine, handler, error);
}

// A phone waved about: z swings by 0.4 g every few frames, so the gain keeps being re-decided.
void Wave(Engine& engine, int64_t frame) { engine.GetInput().SetAcceleration({0, 0, (frame / 7) % 2 ? -0.6f : -1.0f}); }

// Only the detector scene, loaded by the skin harness of the tests with the built sounds.
struct MeterOnly {
    test::SkinHarness h{
        {.skin = "DetectorMain", .art = true, .sounds = test::SkinSounds::Built, .seed = 3, .record = false}};
    Engine& engine = h.e;
    SceneDeviceMainNewNew* meter = h.ControllerAs<SceneDeviceMainNewNew>();

    MeterOnly() {
        Press(engine, "Trigget_Click_ButtonOnOff");
        Press(engine, "Trigger_Click_ButtonAuraOnOff");
        // Past the start-up show and the warm-up, and every sound player made.
        for (int i = 0; i < 60 * 10; ++i) {
            Wave(engine, engine.Frame());
            engine.Step();
        }
        // From here the benchmark calls the update itself, once per frame.
        meter->SetEnabled(false);
    }
};

void BM_EmfMeterLiveUpdate(benchmark::State& state) {
    MeterOnly m;
    MeasureLiveUpdate(state, m.engine, *m.meter, {.beforeFrame = [&] { Wave(m.engine, m.engine.Frame()); }});
    benchmark::DoNotOptimize(m.meter->_arrowRotation);
}
BENCHMARK(BM_EmfMeterLiveUpdate);

// The whole app as `ectometer --headless` runs it, with the EMF meter live.
void BM_EmfAppHeadlessFps(benchmark::State& state) {
    Engine engine(EngineDef{.seed = 3, .echoLog = false});
    engine.SetAssetRoot(DefaultAssetRoot());
    engine.SetConfig(std::make_unique<Config>());
    RegisterScenes(engine);
    engine.Scenes().LoadNow(kMainSceneName);
    for (int i = 0; i < 120 && !engine.Find("Scene_DetectorMain"); ++i) engine.Step();
    for (int i = 0; i < 120; ++i) engine.Step();  // the first start's notice fades in
    Press(engine, "Button_Close");
    for (int i = 0; i < 120; ++i) engine.Step();
    if (!Press(engine, "Trigget_Click_ButtonOnOff")) state.SkipWithError("the EMF meter's power button is not there");
    for (int i = 0; i < 60 * 8; ++i) engine.Step();
    auto* meter = engine.Find("Scene_DetectorMain")->Get<SceneDeviceMainNewNew>();
    if (!meter || meter->deviceState != DeviceState::ON) state.SkipWithError("the EMF meter is not live");

    int64_t frames = 0;
    auto t0 = Clock::now();
    for (auto _ : state) {
        Wave(engine, engine.Frame());
        engine.Step();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double fps = static_cast<double>(frames) / seconds;
    state.counters["frames_per_second"] = fps;
    state.counters["ratio_to_20k_goal"] = fps / kAppGoalFps;
}
BENCHMARK(BM_EmfAppHeadlessFps);

}  // namespace
}  // namespace ecto
