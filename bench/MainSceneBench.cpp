// One frame of the idle app: the main scene with the default detector loaded beneath it, the
// detector switched off and no pop-up showing, headless.
//
//   BM_IdleMainSceneFrame      engine.Step(), against the step of an engine with no objects
//                              (ratio_vs_empty_engine), and the heap allocations of 1,000 such
//                              frames (goal: none)
//   BM_IdleMainSceneDrawnFrame Step() and drawing through the software renderer, against bare
//                              SDL doing one copy per drawn item on a same-size surface
//                              (ratio_vs_bare_sdl)
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/EntertainmentNotice.h"
#include "bench/AllocationCounter.h"
#include "platform/core/DrawList.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "scenes/Scenes.h"

namespace ecto {
namespace {

using Clock = std::chrono::steady_clock;

// The app as it stands a second after a start whose notice was already closed.
std::unique_ptr<Engine> IdleApp() {
    auto engine = std::make_unique<Engine>(EngineDef{.echoLog = false});
    engine->SetAssetRoot(DefaultAssetRoot());
    engine->Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);
    RegisterScenes(*engine);
    engine->Scenes().LoadNow(kMainSceneName);
    for (int i = 0; i < 60; ++i) engine->Step();
    return engine;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_IdleMainSceneFrame(benchmark::State& state) {
    auto app = IdleApp();
    Engine empty(EngineDef{.echoLog = false});
    empty.Step();
    Clock::duration ours{}, base{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        app->Step();
        auto t1 = Clock::now();
        empty.Step();
        auto t2 = Clock::now();
        ours += t1 - t0;
        base += t2 - t1;
    }
    size_t allocations;
    {
        AllocationCounter counter;
        for (int f = 0; f < 1000; ++f) app->Step();
        allocations = counter.Count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us_per_frame"] = Seconds(ours) * 1e6 / n;
    state.counters["empty_engine_us_per_frame"] = Seconds(base) * 1e6 / n;
    state.counters["ratio_vs_empty_engine"] = Seconds(ours) / Seconds(base);
    state.counters["allocations_per_1000_frames"] = static_cast<double>(allocations);
    state.counters["objects"] = static_cast<double>(app->ObjectCount());
}
BENCHMARK(BM_IdleMainSceneFrame)->Unit(benchmark::kMicrosecond);

// The least SDL can do for the same picture: one textured copy per item the app draws, over
// the same screen rectangle, from one small texture.
struct BareSdl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    BareSdl(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64)
                           : nullptr;
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    ~BareSdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    void Draw(const std::vector<SDL_FRect>& rects) {
        SDL_SetRenderDrawColor(renderer, 5, 8, 10, 255);
        SDL_RenderClear(renderer);
        for (const SDL_FRect& dst : rects) SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
};

void BM_IdleMainSceneDrawnFrame(benchmark::State& state) {
    auto app = IdleApp();
    OffscreenRenderer drawing(*app);
    BareSdl bare(540, 960);
    if (!drawing.IsValid() || !bare.texture) {
        state.SkipWithError("no software renderer");
        return;
    }
    DrawList list;
    list.Build(*app, drawing.Sizer());
    const Screen& screen = app->GetScreen();
    std::vector<SDL_FRect> rects;
    for (const DrawItem& item : list.Items()) {
        Vec2 a = screen.WorldToScreen(item.matrix.Apply(item.min));
        Vec2 b = screen.WorldToScreen(item.matrix.Apply(item.min + item.size));
        rects.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
    }
    Clock::duration ours{}, base{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        app->Step();
        drawing.Draw();
        auto t1 = Clock::now();
        bare.Draw(rects);
        auto t2 = Clock::now();
        ours += t1 - t0;
        base += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us_per_frame"] = Seconds(ours) * 1e6 / n;
    state.counters["bare_sdl_us_per_frame"] = Seconds(base) * 1e6 / n;
    state.counters["ratio_vs_bare_sdl"] = Seconds(ours) / Seconds(base);
    state.counters["drawn_items"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_IdleMainSceneDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ecto
