// The engine side of the SDL benchmarks: the same work as SdlBenchBare.cpp, done through the
// engine, Window and Renderer. Run by ecto_sdl_bench, which compares the two.
//
//   ecto_sdl_bench_engine startup ASSETS         a=first present (CLOCK_MONOTONIC ns)
//   ecto_sdl_bench_engine frames ASSETS N        a=CPU ns over N frames, b=wall ns,
//                                                allocs=heap allocations over those frames
//   ecto_sdl_bench_engine idle ASSETS SECONDS    a=CPU ns, b=wall ns, at 60 fps with vsync
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/sdl/BenchReport.h"
#include "bench/sdl/DemoScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/sdl/Window.h"

using namespace ecto;
using namespace ecto::bench;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s startup|frames|idle ASSETS [N|SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const double amount = argc > 3 ? std::atof(argv[3]) : 0;
    Engine engine(EngineDef{.realTime = true, .echoLog = false});
    engine.SetAssetRoot(argv[2]);
    const int sprites = mode == "frames" ? kSpriteCount : kIdleSpriteCount;
    engine.Scenes().Register("Scene_Bench", [&](SceneBuild& b) {
        if (mode == "startup")
            BuildEmptyScene(b);
        else
            BuildBenchScene(b, sprites);
    });
    engine.Scenes().LoadNow("Scene_Bench");
    std::string error;
    auto window = Window::Open(engine, WindowOptions{.vsync = mode != "frames"}, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (mode == "startup") {
        // The frame cap sleeps after the present; the clock stops at the present.
        engine.GetClock().SetTargetFrameRate(kHighFrameRate);
        window->RunFrame();
        Report("startup", MonotonicNs(), 0, 1);
        return 0;
    }
    if (mode == "frames") {
        engine.GetClock().SetTargetFrameRate(kHighFrameRate);
        const long n = static_cast<long>(amount > 0 ? amount : 600);
        // Every world sprite moves half a pixel each frame, as in the bare program, so every
        // frame is drawn anew instead of skipped.
        std::vector<SceneObject*> moving;
        engine.ForEachObject([&](SceneObject& o) {
            if (o.Get<SpriteRenderer>()) moving.push_back(&o);
        });
        long frame = 0;
        auto step = [&] {
            for (SceneObject* o : moving)
                o->transform.SetLocalPosition(o->transform.LocalPosition() + Vec2{frame % 2 ? -1.0f : 1.0f, 0});
            ++frame;
            window->RunStep();
        };
        for (int i = 0; i < kWarmupFrames; ++i) step();
        const int64_t cpu0 = ProcessCpuNs(), wall0 = MonotonicNs();
        AllocationCounter allocations;
        for (long i = 0; i < n; ++i) step();
        const size_t allocs = allocations.Count();
        const int64_t cpu = ProcessCpuNs() - cpu0, wall = MonotonicNs() - wall0;
        std::printf("allocs=%zu ", allocs);
        Report("frames", cpu, wall, n);
        return 0;
    }
    const double seconds = amount > 0 ? amount : 5;
    for (int i = 0; i < kWarmupFrames; ++i) window->RunFrame();
    const int64_t cpu0 = ProcessCpuNs(), wall0 = MonotonicNs();
    long frames = 0;
    while (MonotonicNs() - wall0 < static_cast<int64_t>(seconds * 1e9)) {
        window->RunFrame();
        ++frames;
    }
    Report("idle", ProcessCpuNs() - cpu0, MonotonicNs() - wall0, frames);
    return 0;
}
