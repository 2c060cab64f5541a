// The live Soviet meter: the cost of its per-frame update, logic only, against a 5 microsecond
// goal, with the heap allocations of steady frames (beside the EMF meter's in EmfMeterBench.cpp).
// The phone is waved about and the knob turned now and then, so the gain, the beep pace and the
// lamps keep changing.
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Soviet
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/base/SceneBase.h"
#include "bench/AllocationCounter.h"
#include "detectors/models/ItemSovietKnob.h"
#include "detectors/models/SceneDeviceSoviet.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kUpdateGoalNs = 5000;

// Only the detector scene beside a main camera and a sound manager with every clip.
struct SovietOnly {
    Engine engine{EngineDef{.seed = 3, .echoLog = false}};
    SceneDeviceSoviet* meter = nullptr;
    ItemSovietKnob* knob = nullptr;

    SovietOnly() {
        engine.SetAssetRoot(DefaultAssetRoot());
        Camera* camera = nullptr;
        engine.Scenes().Register("Scene_BenchMain", [&](SceneBuild& b) {
            camera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            ManagerSounds& sounds = kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>();
            for (const SoundRow& row : AllSounds()) {
                const std::string name(row.name);
                DataSound d = DataSound::Create(engine.Audio().LoadClip(name), 1.0f);
                d.soundName = name;
                sounds.arraySounds.push_back(std::move(d));
            }
        });
        engine.Scenes().Register("Scene_DetectorSoviet", BuildSceneDetectorSoviet);
        engine.Scenes().LoadNow("Scene_BenchMain");
        engine.Scenes().LoadNow("Scene_DetectorSoviet");
        SceneObject* controller = engine.Find("Scene_DetectorSoviet");
        controller->Get<SceneBase>()->SetNewCamera(*camera);
        meter = controller->Get<SceneDeviceSoviet>();
        knob = meter->FakeRotator->Get<ItemSovietKnob>();
        engine.Step();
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
