// The skin selector open and idle, against the idle main scene it opens over (the EMF meter
// switched off, no pop-up, the selector's badge already seen), headless, in one run:
//
//   BM_OpenSelectorIdleFrame/with_draw_list:0  the engine's step alone, as BM_IdleMainSceneFrame
//                                              measures it: ratio_vs_idle_main_scene (goal: at
//                                              most 1.2)
//   BM_OpenSelectorIdleFrame/with_draw_list:1  the step and the draw list a backend builds each
//                                              frame to see whether the picture changed
//
// Both report swipe_allocations_per_1000_frames: the heap allocations of 1,000 frames of
// swiping back and forth across the rows, one pointer move per frame (goal: none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/EntertainmentNotice.h"
#include "app/base/SceneBase.h"
#include "bench/AllocationCounter.h"
#include "platform/core/DrawList.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/Scenes.h"
#include "shop/SceneShop.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Engine> IdleMainScene() {
    auto engine = std::make_unique<Engine>(EngineDef{.echoLog = false});
    engine->SetAssetRoot(DefaultAssetRoot());
    engine->Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);
    engine->Prefs().SetInt("Notified", 1);  // the selector has been seen: its badge stays still
    RegisterScenes(*engine);
    engine->Scenes().LoadNow(kMainSceneName);
    for (int i = 0; i < 60; ++i) engine->Step();
    return engine;
}

// The same app with the selector opened from the detector and settled.
std::unique_ptr<Engine> OpenSelector() {
    auto engine = IdleMainScene();
    SceneObject* detector = engine->Find("Scene_DetectorMain");
    if (!detector) return nullptr;
    detector->Get<SceneBase>()->callBackSkin.Invoke("GoToShop");
    for (int i = 0; i < 60; ++i) engine->Step();
    SceneObject* shop = engine->Find("SceneShop");
    return shop && shop->Get<SceneShop>()->IsShown() ? std::move(engine) : nullptr;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Drags across the strip and back, one move per frame, releasing every 40 frames.
void SwipeFrames(Engine& e, int frames) {
    const float y = static_cast<float>(e.GetScreen().Height()) / 2;
    const float w = static_cast<float>(e.GetScreen().Width());
    for (int f = 0; f < frames; ++f) {
        const int phase = f % 40;
        const bool left = (f / 40) % 2 == 0;
        const float x =
            left ? w * (0.9f - 0.02f * static_cast<float>(phase)) : w * (0.1f + 0.02f * static_cast<float>(phase));
        const PointerInput::Type type = phase == 0    ? PointerInput::Type::Down
                                        : phase == 39 ? PointerInput::Type::Up
                                                      : PointerInput::Type::Move;
        e.Ui().Queue({type, 0, {x, y}});
        e.Step();
    }
}

void BM_OpenSelectorIdleFrame(benchmark::State& state) {
    auto shop = OpenSelector();
    auto main = IdleMainScene();
    if (!shop || !main) {
        state.SkipWithError("the selector did not open");
        return;
    }
    DrawList shopList, mainList;
    const DrawList::SpriteSizer sizer;  // sizes from the rectangles: no pictures are loaded
    Clock::duration ours{}, base{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        shop->Step();
        if (state.range(0)) shopList.Build(*shop, sizer);
        auto t1 = Clock::now();
        main->Step();
        if (state.range(0)) mainList.Build(*main, sizer);
        auto t2 = Clock::now();
        ours += t1 - t0;
        base += t2 - t1;
    }
    SwipeFrames(*shop, 200);  // the tweens and the event system's storage reach their size
    size_t allocations;
    {
        AllocationCounter counter;
        SwipeFrames(*shop, 1000);
        allocations = counter.Count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["selector_us_per_frame"] = Seconds(ours) * 1e6 / n;
    state.counters["main_scene_us_per_frame"] = Seconds(base) * 1e6 / n;
    state.counters["ratio_vs_idle_main_scene"] = Seconds(ours) / Seconds(base);
    state.counters["swipe_allocations_per_1000_frames"] = static_cast<double>(allocations);
    state.counters["drawn_items"] = static_cast<double>(shopList.Items().size());
}
BENCHMARK(BM_OpenSelectorIdleFrame)->ArgName("with_draw_list")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ecto
