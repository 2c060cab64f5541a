// The mix's benchmark: what a listener hears from the real app in a real window, recorded
// through SDL's disk audio driver (the mixed output, 16-bit stereo at 44.1 kHz, written to a
// file at the pace of a sound card), one row per skin, and what the audio callback costs per
// buffer against a bare SDL_mixer program in the same run.
//
//   ecto_sdl_bench_mix [--seconds S]    the rows (S seconds of each scene, default 10)
//   ecto_sdl_bench_mix app SKIN S       one scene, run by the rows under the disk driver:
//                                       emf (the EMF meter live), soviet (the Soviet meter
//                                       live), radio (the radio live, its wheel turned round)
//
// Needs a display (DISPLAY, e.g. Xvfb) or SDL_VIDEODRIVER=dummy; bench/run_sdl_bench.sh --mix
// sets one up. Before the mix had its own bus, the three scenes of 10 s held 686, 2,266 and
// 19,678 samples at full scale.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/sdl/BenchReport.h"
#include "bench/sdl/BenchRun.h"
#include "platform/automation/ScriptDriver.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

using namespace ecto;
using namespace ecto::bench;
namespace fs = std::filesystem;

namespace {

struct Scene {
    const char* name;
    const char* skin;   // "CurrentSelectedSkin"
    const char* power;  // the power button's handler
};
constexpr Scene kScenes[] = {
    {"emf", "DetectorMain", "Trigget_Click_ButtonOnOff"},
    {"soviet", "DetectorSoviet", "Trigger_ButtonClick_OnOff"},
    {"radio", "DetectorRadio", "Trigget_Click_ButtonOnOff"},
};

bool Execute(ScriptDriver& driver, const std::string& line) {
    const std::string answer = driver.Execute(line);
    if (answer.rfind("{\"ok\":true", 0) == 0) return true;
    std::fprintf(stderr, "%s: %s\n", line.c_str(), answer.c_str());
    return false;
}

// One scene in the window: switched on past its start, then `seconds` of it (the radio's wheel
// turned round and round by quarter turns, as a hand tunes it), then switched off.
int RunApp(const Scene& scene, double seconds) {
    std::string pattern = (fs::temp_directory_path() / "ecto-sdl-bench-mix-XXXXXX").string();
    const std::string prefsDir = mkdtemp(pattern.data());
    Engine engine(EngineDef{.seed = 1, .realTime = true, .echoLog = false});
    engine.SetAssetRoot(ECTO_BENCH_ASSET_DIR);
    auto config = std::make_unique<Config>();
    config->Load("", {});
    engine.SetConfig(std::move(config));
    engine.SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(prefsDir, engine.GetLog())));
    engine.Prefs().SetInt("Notified", 1);
    engine.Prefs().SetString("CurrentSelectedSkin", scene.skin);
    std::string error;
    auto window = Window::Open(engine, WindowOptions{}, &error);
    auto* audio = window ? dynamic_cast<SdlAudio*>(&engine.Audio()) : nullptr;
    if (!audio) {
        std::fprintf(stderr, "no window or no audio: %s\n", error.c_str());
        return 1;
    }
    RegisterScenes(engine);
    engine.Scenes().LoadNow(kMainSceneName);
    ScriptDriver driver(engine, {.stepFrame = [&] { window->RunStep(); },
                                 .screenshot = [&](const std::string& png) { return window->Screenshot(png); },
                                 .realTime = true});
    bool ok = Execute(driver, "frames 1") && Execute(driver, "sync") && Execute(driver, "wait 1") &&
              Execute(driver, "press Button_Close") && Execute(driver, "wait 1") &&
              Execute(driver, std::string("press ") + scene.power);
    const SdlAudio::CallbackCost before = audio->Cost();
    if (std::string(scene.name) == "radio") {
        ok = ok && Execute(driver, "wait 4");
        static const char* const kQuarterTurns[] = {"drag 420 590 270 440 0.3", "drag 270 440 120 590 0.3",
                                                    "drag 120 590 270 740 0.3", "drag 270 740 420 590 0.3"};
        for (int i = 0; ok && i < static_cast<int>(seconds / 0.3); ++i) ok = Execute(driver, kQuarterTurns[i % 4]);
    } else {
        ok = ok && Execute(driver, "wait " + std::to_string(seconds));
    }
    const SdlAudio::CallbackCost after = audio->Cost();
    ok = ok && Execute(driver, std::string("press ") + scene.power) && Execute(driver, "wait 0.5");
    window.reset();
    fs::remove_all(prefsDir);
    if (!ok) return 1;
    std::printf("mode=app buffers=%llu cb_s=%.9f\n", static_cast<unsigned long long>(after.buffers - before.buffers),
                after.seconds - before.seconds);
    return 0;
}

using bench::Fields;

struct Recording {
    double seconds = 0, peak = 0, rmsDb = -120;
    long fullScale = 0;
};

// The disk driver's file: interleaved 16-bit stereo at 44.1 kHz.
Recording Measure(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording r;
    const std::size_t samples = bytes.size() / 2;
    double sum = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        const auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        const int a = std::abs(static_cast<int>(s));
        r.peak = std::max(r.peak, a / 32768.0);
        r.fullScale += a >= 32767 ? 1 : 0;
        sum += static_cast<double>(s) * s;
    }
    r.seconds = static_cast<double>(samples) / 2 / 44100;
    if (samples > 0 && sum > 0) r.rmsDb = 10 * std::log10(sum / static_cast<double>(samples) / (32768.0 * 32768.0));
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "app") {
        for (const Scene& s : kScenes)
            if (s.name == std::string(argv[2])) return RunApp(s, std::max(1.0, std::atof(argv[3])));
        std::fprintf(stderr, "no scene %s (emf, soviet, radio)\n", argv[2]);
        return 2;
    }
    double seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--seconds") seconds = std::max(1.0, std::atof(argv[i + 1]));
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    std::string pattern = (fs::temp_directory_path() / "ecto-sdl-bench-mix-XXXXXX").string();
    const fs::path work = mkdtemp(pattern.data());

    std::printf("The mix, recorded through SDL's disk driver (16-bit stereo, 44.1 kHz), %.0f s of each scene\n",
                seconds);
    std::printf("%-8s %9s %9s %10s %11s %14s\n", "scene", "seconds", "peak", "RMS dBFS", "full-scale", "callback us");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    double emfPerBuffer = 0;
    for (const Scene& s : kScenes) {
        const std::string raw = (work / (std::string(s.name) + ".raw")).string();
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        Fields f =
            Run("ecto_sdl_bench_mix", {(self / "ecto_sdl_bench_mix").string(), "app", s.name, std::to_string(seconds)});
        const Recording r = Measure(raw);
        const double perBuffer = f["buffers"] > 0 ? 1e6 * f["cb_s"] / f["buffers"] : 0;
        if (std::string(s.name) == "emf") emfPerBuffer = perBuffer;
        std::printf("%-8s %9.1f %9.3f %10.1f %11ld %14.1f   goal 0 full-scale: %s\n", s.name, r.seconds, r.peak,
                    r.rmsDb, r.fullScale, perBuffer, r.fullScale == 0 && f.count("buffers") ? "met" : "NOT MET");
    }
    const std::string raw = (work / "bare.raw").string();
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    Fields bare = Run("ecto_sdl_bench_mix", {(self / "ecto_sdl_bench_bare_mixer").string(), "mix", ECTO_BENCH_ASSET_DIR,
                                             std::to_string(std::min(seconds, 5.0))});
    const double barePerBuffer = bare["buffers"] > 0 ? 1e6 * bare["cb_s"] / bare["buffers"] : 0;
    // The EMF meter's scene plays what the bare program plays: its hum and a beep every 0.2 s.
    std::printf(
        "callback per 1024-frame buffer, a hum and a beep five times a second: app %.1f us, bare SDL_mixer "
        "%.1f us, %.2fx (no goal: the app's bus adds float mixing, fades and the limiter)\n",
        emfPerBuffer, barePerBuffer, barePerBuffer > 0 ? emfPerBuffer / barePerBuffer : 0);
    fs::remove_all(work);
    return 0;
}
