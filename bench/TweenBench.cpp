// Value tweens: the per-frame cost of 300 running tweens against the tweeny library doing the
// same interpolations (out-quadratic floats), and the heap allocations of steady frames.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Graphic.h"

namespace ecto {
namespace {

constexpr int kTweens = 300;
using Clock = std::chrono::steady_clock;

// Both sides ease an opacity from 1 to 0 over a long time (so nothing finishes while measured)
// and write it into the same graphics.
void BM_TweenUpdate_RatioVsTweeny(benchmark::State& state) {
    Engine engine(EngineDef{.echoLog = false});
    std::vector<Graphic*> graphics;
    for (int i = 0; i < kTweens; ++i) {
        Graphic& g = engine.CreateObject("G").Add<Graphic>();
        graphics.push_back(&g);
        engine.Tweens().Start(Fade(g, 0, 1e6f));
    }
    engine.Tweens().BeginFrame(1);
    std::vector<tweeny::tween<float>> theirs;
    for (int i = 0; i < kTweens; ++i)
        theirs.push_back(tweeny::from(1.0f).to(0.0f).during(1000000000).via(tweeny::easing::quadraticOut));
    Clock::duration ours{}, base{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.Tweens().Step(1.0f / 60);
        auto t1 = Clock::now();
        // The same job: the interpolated value lands in the same target.
        for (int k = 0; k < kTweens; ++k) graphics[k]->color.a = theirs[k].step(16);
        auto t2 = Clock::now();
        ours += t1 - t0;
        base += t2 - t1;
    }
    benchmark::DoNotOptimize(graphics.back()->color.a);
    double n = static_cast<double>(state.iterations()) * kTweens;
    state.counters["ours_ns_per_tween"] = std::chrono::duration<double, std::nano>(ours).count() / n;
    state.counters["tweeny_ns_per_tween"] = std::chrono::duration<double, std::nano>(base).count() / n;
    state.counters["ratio_vs_tweeny"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(base).count();
}
BENCHMARK(BM_TweenUpdate_RatioVsTweeny);

class Ticker : public Component {};

Routine Tick(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitSeconds{0.1f};
    }
}

// 1,000 steady frames with 300 tweens (both facilities) and 20 routines: goal no allocation.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine(EngineDef{.echoLog = false});
    for (int i = 0; i < kTweens; ++i) {
        SceneObject& o = engine.CreateObject("G");
        Graphic& g = o.Add<Graphic>();
        if (i % 2)
            engine.Tweens().Start(Fade(g, 0, 2), {.loops = -1, .loopType = LoopType::Yoyo});
        else
            engine.NumberTweens().Start(Number(o, 0, 1, 3),
                                        {.loops = -1, .onUpdate = [&g](float v) { g.color.a = v; }});
    }
    int ticks = 0;
    Ticker& owner = engine.CreateObject("Ticker").Add<Ticker>();
    for (int i = 0; i < 20; ++i) engine.StartRoutine(owner, Tick(ticks));
    for (int i = 0; i < 10; ++i) engine.Step();  // let first frames and first waits settle
    size_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter counter;
        for (int f = 0; f < 1000; ++f) engine.Step();
        allocations += counter.Count();
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["allocations_per_1000_frames"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ecto
