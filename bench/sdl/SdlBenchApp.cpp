// The app side of the SDL frame-cost benchmarks: the real app (its own scenes, art and
// sounds) in the window, driven into a state through the automation driver, then measured for
// a while with nothing touched. Run by ecto_sdl_bench, which sets each state against a bare
// SDL2 program in the same run.
//
//   ecto_sdl_bench_app notice SECONDS   first start: the entertainment notice showing, nothing moving
//   ecto_sdl_bench_app off SECONDS      the notice closed, the EMF meter switched off
//   ecto_sdl_bench_app badge SECONDS    the same, with the skin-shop badge pulsing
//   ecto_sdl_bench_app live SECONDS     the EMF meter switched on, past its start-up show
//
// Except in `badge`, the user has seen the skin shop ("Notified" is set), so its badge does not
// pulse and the still states really are still.
// Reports a=CPU ns of the process, b=wall ns, frames, allocs (heap allocations on the main
// thread over the measured frames), presented (frames that reached the screen) and moving
// (draw commands that changed from the frame before, per frame).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/sdl/BenchReport.h"
#include "platform/automation/ScriptDriver.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

using namespace ecto;
using namespace ecto::bench;

namespace {

// Script lines that bring a first start into each state (as tests/e2e/emf_meter.ecto does).
const char* const kToNotice[] = {"frames 1", "sync", "wait 1.5"};
const char* const kToOff[] = {"press Button_Close", "wait 1.5"};
const char* const kToLive[] = {"press Trigget_Click_ButtonOnOff", "wait 3.5"};

template <size_t N>
bool RunLines(ScriptDriver& driver, const char* const (&lines)[N]) {
    for (const char* line : lines) {
        const std::string answer = driver.Execute(line);
        if (answer.rfind("{\"ok\":true", 0) != 0) {
            std::fprintf(stderr, "%s: %s\n", line, answer.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s notice|off|live SECONDS\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const double seconds = std::max(1.0, std::atof(argv[2]));
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "ecto-sdl-bench-app-XXXXXX").string();
    const std::string prefsDir = mkdtemp(pattern.data());

    Engine engine(EngineDef{.seed = 7, .realTime = true, .echoLog = false});
    engine.SetAssetRoot(ECTO_BENCH_ASSET_DIR);
    auto config = std::make_unique<Config>();
    config->Load("", {});
    engine.SetConfig(std::move(config));
    engine.SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(prefsDir, engine.GetLog())));
    if (mode != "badge") engine.Prefs().SetInt("Notified", 1);
    std::string error;
    auto window = Window::Open(engine, WindowOptions{}, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.Ui().SetSpriteSizer(window->Sizer());
    RegisterScenes(engine);
    engine.Scenes().LoadNow(kMainSceneName);
    ScriptDriver driver(engine, {.stepFrame = [&] { window->RunStep(); },
                                 .screenshot = [&](const std::string& png) { return window->Screenshot(png); },
                                 .realTime = true});
    bool ready = RunLines(driver, kToNotice);
    if (ready && mode != "notice") ready = RunLines(driver, kToOff);
    if (ready && mode == "live") ready = RunLines(driver, kToLive);
    if (!ready) return 1;

    const FrameStats before = window->GetRenderer().Stats();
    const int64_t cpu0 = ProcessCpuNs(), wall0 = MonotonicNs();
    long frames = 0;
    AllocationCounter allocations;
    while (MonotonicNs() - wall0 < static_cast<int64_t>(seconds * 1e9)) {
        window->RunFrame();
        ++frames;
    }
    const size_t allocs = allocations.Count();
    const int64_t cpu = ProcessCpuNs() - cpu0, wall = MonotonicNs() - wall0;
    const FrameStats after = window->GetRenderer().Stats();
    const long presented = static_cast<long>(after.presented - before.presented);
    const auto prepared = static_cast<double>(after.prepared - before.prepared);
    const double moving =
        prepared > 0 ? static_cast<double>(after.changedCommands - before.changedCommands) / prepared : 0;
    std::printf("allocs=%zu presented=%ld moving=%.2f commands=%zu cached=%zu cache_builds=%lld ", allocs, presented,
                moving, after.commands, after.cachedCommands,
                static_cast<long long>(after.cacheBuilds - before.cacheBuilds));
    Report(mode.c_str(), cpu, wall, frames);
    window.reset();
    fs::remove_all(prefsDir);
    return 0;
}
