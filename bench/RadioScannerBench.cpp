// The live radio scanner: the cost of its per-frame update, logic only, against a 5 microsecond
// goal, with the heap allocations of whole steady frames (blink chain, tweens, sound players
// included); once with the wheel at rest and once with a finger turning it round and round
// (clicks every 7 degrees, a snippet every 100, noises started and ended).
//
//   cmake --build build --target ectometer_bench && build/ectometer_bench --benchmark_filter=Radio
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "bench/LiveUpdate.h"
#include "detectors/models/SceneDeviceRadio.h"
#include "platform/core/Engine.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Screen.h"
#include "tests/support/SkinHarness.h"

namespace ecto {
namespace {

// Only the radio's scene, loaded by the skin harness of the tests (the radio plays from its own
// library, loaded from the built sounds).
struct RadioOnly {
    test::SkinHarness h{
        {.skin = "DetectorRadio", .art = true, .sounds = test::SkinSounds::Built, .seed = 5, .record = false}};
    Engine& engine = h.e;
    SceneDeviceRadio* radio = h.ControllerAs<SceneDeviceRadio>();
    float fingerDegrees = 0;

    RadioOnly() {
        radio->Trigget_Click_ButtonOnOff();
        for (int i = 0; i < 60 * 5; ++i) engine.Step();  // past the start-up show
    }
    // Puts the finger on the ring, and turns it round for a while so every sound player exists.
    void FingerDown() {
        Pointer(PointerInput::Type::Down);
        engine.Step();
        for (int i = 0; i < 60 * 20; ++i) Turn();
    }
    void Turn() {
        fingerDegrees += 9;
        Pointer(PointerInput::Type::Move);
        engine.Step();
    }
    void Pointer(PointerInput::Type type) {
        const Vec2 c = radio->TR_Wheel->transform.Position();
        const float a = fingerDegrees * kDegToRad;
        const Vec2 at{c.x + 300 * std::cos(a), c.y + 300 * std::sin(a)};
        engine.Ui().Queue({.type = type, .pointerId = 0, .screen = engine.GetScreen().WorldToScreen(at)});
    }
};

// The live update; with `turning`, a finger turning the wheel 9 degrees a frame (its input
// counts as the frame's).
void Measure(benchmark::State& state, RadioOnly& r, bool turning) {
    MeasureLiveUpdate(state, r.engine, *r.radio,
                      {.beforeFrame =
                           [&] {
                               if (turning) {
                                   r.fingerDegrees += 9;
                                   r.Pointer(PointerInput::Type::Move);
                               }
                               r.engine.Ui().Dispatch();
                           },
                       .countBeforeFrame = true});
    benchmark::DoNotOptimize(r.radio->_percentage);
}

void BM_RadioScannerLiveUpdate(benchmark::State& state) {
    RadioOnly r;
    Measure(state, r, false);
}
BENCHMARK(BM_RadioScannerLiveUpdate);

void BM_RadioScannerLiveUpdateTurning(benchmark::State& state) {
    RadioOnly r;
    r.FingerDown();
    Measure(state, r, true);
}
BENCHMARK(BM_RadioScannerLiveUpdateTurning);

}  // namespace
}  // namespace ecto
