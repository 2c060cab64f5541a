// The live wing scanner: the cost of its per-frame update, logic only, against the 5 microsecond
// goal of every detector, with the heap allocations of whole steady frames (the update, the LED
// chase on both wings and the radar tracer with its beeps, all running on tween callbacks).
// Wide wings and a high reading make the chase step fastest, so this is the busiest live frame.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Spe
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "sound/ManagerSounds.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kUpdateGoalNs = 5000;

void Press(Engine& engine, const char* handler) {
    engine.ForEachObject([&](SceneObject& o) {
        if (Button* b = o.Get<Button>(); b && b->IsInteractable() && b->onClick.HasHandler(handler))
            b->onClick.Invoke();
    });
}

// Only the scanner's scene beside a main camera and a sound manager with its sounds.
struct ScannerOnly {
    Engine engine{EngineDef{.seed = 3, .echoLog = false}};
    SceneDeviceSPE* scanner = nullptr;

    ScannerOnly() {
        engine.SetAssetRoot(DefaultAssetRoot());
        Camera* camera = nullptr;
        engine.Scenes().Register("Scene_BenchMain", [&](SceneBuild& b) {
            camera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            ManagerSounds& sounds = kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>();
            for (const char* name : {"background_SPE", "spe_beep_0", "spe_beep_1"}) {
                DataSound d = DataSound::Create(engine.Audio().LoadClip(name), 1.0f);
                d.soundName = name;
                sounds.arraySounds.push_back(std::move(d));
            }
        });
        engine.Scenes().Register("Scene_DetectorSPE", BuildSceneDetectorSPE);
        engine.Scenes().LoadNow("Scene_BenchMain");
        engine.Scenes().LoadNow("Scene_DetectorSPE");
        scanner = engine.Find("Scene_DetectorSPE")->Get<SceneDeviceSPE>();
        scanner->SetNewCamera(*camera);
        engine.Step();
        Press(engine, "Trigger_ButtonClick_OnOff");
        for (int i = 0; i < 60 * 4; ++i) engine.Step();  // past the start-up show
        Press(engine, "Trigger_ButtonClick_Wings1");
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
