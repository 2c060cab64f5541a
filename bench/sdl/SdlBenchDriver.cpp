// Runs the SDL benchmarks: each measure once through the engine (ecto_sdl_bench_engine) and
// once bare (ecto_sdl_bench_bare), alternating, several times, and prints each side's best run
// and their ratio against the goal. The programs sit beside this one. Start-up is also shown
// against the bare program linked with SDL2_mixer, the library whose loading is most of the
// engine's extra start-up on Debian.
//
//   ecto_sdl_bench [--reps N] [--frames N] [--idle-seconds S] [--app-seconds S]
//
// The frame-cost rows run the app itself (ecto_sdl_bench_app: its scenes, art and sounds)
// in each state for S seconds against a bare SDL2 program in the same session: still states
// against a bare clear-and-present loop at 60 fps, the live meter against a bare program
// drawing one full-window opaque picture and as many turning sprites as the meter changes
// draw commands per frame. The live meter runs once more with one llvmpipe thread
// (LP_NUM_THREADS=1), where a software-rendered desktop is slowest, to show it holds 60 fps.
//
// Needs a display (DISPLAY, e.g. Xvfb) or SDL_VIDEODRIVER=dummy; bench/run_sdl_bench.sh sets
// one up.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/sdl/BenchReport.h"
#include "bench/sdl/BenchRun.h"

namespace {

namespace fs = std::filesystem;
using ecto::bench::Fields;

// Timings on a shared machine only ever get longer, so each side's best run is the figure.
double Best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

struct Pair {
    std::vector<double> bare, engine;
};

// A goal of 0 prints the figures without one.
void Row(const char* name, const char* unit, const Pair& p, double goal) {
    const double b = Best(p.bare), e = Best(p.engine), ratio = b > 0 ? e / b : 0;
    const std::string label = std::string(name) + " (" + unit + ")";
    if (goal <= 0) {
        std::printf("%-40s %11.3f %11.3f %7.2fx   (no goal)\n", label.c_str(), b, e, ratio);
        return;
    }
    std::printf("%-40s %11.3f %11.3f %7.2fx   goal <= %.1fx  %s\n", label.c_str(), b, e, ratio, goal,
                ratio <= goal ? "met" : "NOT MET");
}

// Sets an environment variable for the programs started while it lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

// CPU of a run as a percentage of one core over its wall time.
double CorePercent(Fields& f) { return f["b"] > 0 ? 100 * f["a"] / f["b"] : 0; }
double Fps(Fields& f) { return f["b"] > 0 ? f["frames"] / (f["b"] / 1e9) : 0; }

struct AppRow {
    const char* name;
    const char* mode;  // ecto_sdl_bench_app's state
    double goal;
};

// The app's frame-cost rows, each state against the bare program in the same session.
void AppRows(const std::string& self, const std::string& assets, int reps, double seconds) {
    const std::string app = self + "/ecto_sdl_bench_app", bare = self + "/ecto_sdl_bench_bare";
    const std::string secs = std::to_string(seconds);
    std::printf("app frame cost: CPU of the whole process over %.0f s, %% of a core\n", seconds);
    const AppRow still[] = {{"app idle, notice showing", "notice", 0.1},
                            {"app idle, meter off", "off", 0.1},
                            {"app, meter off, shop badge pulsing", "badge", 0}};
    std::vector<double> bareIdle;
    for (int i = 0; i < reps; ++i)
        if (Fields f = ecto::bench::Run("ecto_sdl_bench", {bare, "idle", assets, secs}); f.count("a"))
            bareIdle.push_back(CorePercent(f));
    double allocs = 0, frames = 0;
    for (const AppRow& row : still) {
        Pair p{bareIdle, {}};
        for (int i = 0; i < reps; ++i)
            if (Fields f = ecto::bench::Run("ecto_sdl_bench", {app, row.mode, secs}); f.count("a")) {
                p.engine.push_back(CorePercent(f));
                allocs += f["allocs"], frames += f["frames"];
            }
        Row(row.name, "% of a core", p, row.goal);
    }
    // The live meter, measured first, says how many sprites the bare program turns.
    auto live = [&](double goal, const char* name) {
        Pair p;
        std::vector<double> fps;
        double moving = 0;
        for (int i = 0; i < reps; ++i) {
            Fields f = ecto::bench::Run("ecto_sdl_bench", {app, "live", secs});
            if (!f.count("a")) continue;
            p.engine.push_back(CorePercent(f));
            fps.push_back(Fps(f));
            moving = std::max(moving, f["moving"]);
            allocs += f["allocs"], frames += f["frames"];
            const int sprites = std::max(1, static_cast<int>(std::lround(moving)));
            if (Fields g = ecto::bench::Run("ecto_sdl_bench", {bare, "live", assets, secs, std::to_string(sprites)});
                g.count("a"))
                p.bare.push_back(CorePercent(g));
        }
        Row(name, "% of a core", p, goal);
        if (!fps.empty())
            std::printf("  (held %.1f to %.1f frames per second; %.1f draw commands changed per frame)\n",
                        *std::min_element(fps.begin(), fps.end()), *std::max_element(fps.begin(), fps.end()), moving);
        return fps.empty() ? 0.0 : *std::min_element(fps.begin(), fps.end());
    };
    live(1.3, "app, EMF meter live");
    {
        ScopedEnv oneThread("LP_NUM_THREADS", "1");
        const double slowest = live(0, "  same, LP_NUM_THREADS=1");
        std::printf("  live meter with one rasteriser thread: %.1f frames per second, goal >= 58  %s\n", slowest,
                    slowest >= 58 ? "met" : "NOT MET");
    }
    if (frames > 0)
        std::printf(
            "(heap allocations per app frame, all states: %.3f, made by the app's frame logic: stepping it\n"
            " without drawing makes as many; the drawing path's steady frames make none, see the 200-sprite row)\n",
            allocs / frames);
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 5, frames = 600;
    double idleSeconds = 5, appSeconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--reps")
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--idle-seconds")
            idleSeconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (a == "--app-seconds")
            appSeconds = std::max(1.0, std::atof(argv[i + 1]));
    }
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    const std::string bare = (self / "ecto_sdl_bench_bare").string(),
                      engine = (self / "ecto_sdl_bench_engine").string();
    const std::string bareMixer = (self / "ecto_sdl_bench_bare_mixer").string();

    // The pictures and fonts both programs load, in a folder of their own.
    std::string pattern = (fs::temp_directory_path() / "ecto-sdl-bench-XXXXXX").string();
    const std::string assets = mkdtemp(pattern.data());
    fs::create_directories(fs::path(assets) / "fonts");
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        fs::copy_file(fs::path(ECTO_BENCH_ASSET_DIR) / "fonts" / font, fs::path(assets) / "fonts" / font);
    ecto::bench::Run("ecto_sdl_bench", {bare, "--make-art", assets});
    if (!fs::exists(fs::path(assets) / "art/bench/disc.png")) {
        std::fprintf(stderr, "ecto_sdl_bench: could not write the benchmark's pictures\n");
        return 1;
    }

    const char* video = std::getenv("SDL_VIDEODRIVER");
    std::printf("SDL benchmarks: best of %d runs each; video %s%s, audio %s\n", reps, video ? "driver " : "display ",
                video ? video : (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?"),
                std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "default");
    std::string renderer;
    ecto::bench::Run("ecto_sdl_bench", {bare, "info", assets}, nullptr, &renderer);
    std::printf("%s\n%-40s %11s %11s %8s\n", renderer.c_str(), "measure", "bare", "engine", "ratio");

    Pair startup, startupMixer, frameCpu, idleCpu, rss;
    double allocsPerFrame = -1;
    auto startMs = [&assets](const std::string& program, std::vector<double>& into) {
        int64_t t0 = 0;
        Fields f = ecto::bench::Run("ecto_sdl_bench", {program, "startup", assets}, &t0);
        if (f.count("a")) into.push_back((f["a"] - static_cast<double>(t0)) / 1e6);
    };
    for (int i = 0; i < reps; ++i) {
        startMs(bare, startup.bare);
        startMs(bareMixer, startupMixer.bare);
        startMs(engine, startup.engine);
    }
    startupMixer.engine = startup.engine;
    Row("start-up to first present", "ms", startup, 1.5);
    Row("  same, bare linked with SDL_mixer", "ms", startupMixer, 1.5);

    for (int i = 0; i < reps; ++i) {
        for (const std::string* program : {&bare, &engine}) {
            Fields f = ecto::bench::Run("ecto_sdl_bench", {*program, "frames", assets, std::to_string(frames)});
            if (!f.count("a") || f["frames"] <= 0) continue;
            (program == &bare ? frameCpu.bare : frameCpu.engine).push_back(f["a"] / f["frames"] / 1e3);
            (program == &bare ? rss.bare : rss.engine).push_back(f["rss_kb"] / 1024);
            if (program == &engine && f.count("allocs")) allocsPerFrame = f["allocs"] / f["frames"];
        }
    }
    Row("CPU per frame, 200 sprites", "us", frameCpu, 1.2);

    std::vector<double> fps;
    for (int i = 0; i < std::max(1, reps / 2); ++i) {
        for (const std::string* program : {&bare, &engine}) {
            Fields f = ecto::bench::Run("ecto_sdl_bench", {*program, "idle", assets, std::to_string(idleSeconds)});
            if (!f.count("a") || f["b"] <= 0) continue;
            (program == &bare ? idleCpu.bare : idleCpu.engine).push_back(100 * f["a"] / f["b"]);
            fps.push_back(f["frames"] / (f["b"] / 1e9));
        }
    }
    Row("idle CPU at 60 fps", "% of a core", idleCpu, 1.3);
    Row("peak memory, 200 sprites", "MB", rss, 1.5);
    if (allocsPerFrame >= 0)
        std::printf("(heap allocations per steady engine frame: %.2f; the goal is none)\n", allocsPerFrame);
    if (!fps.empty())
        std::printf("(idle runs held %.1f to %.1f frames per second)\n", *std::min_element(fps.begin(), fps.end()),
                    *std::max_element(fps.begin(), fps.end()));
    AppRows(self.string(), assets, std::max(1, reps / 2), appSeconds);
    fs::remove_all(assets);
    return 0;
}
