// A look at the SDL backend by hand: the EMF meter art in the window (or headless), with
// swinging needles, a power button that lights LEDs and clicks, the F1 key help, the shake
// keys and a screenshot at the end.
//
//   ecto_sdl_demo [--headless] [--frames N] [--shot FILE.png] [--assets DIR] [--show-help]
//
// Windowed, it runs until the window is closed or N frames have passed; headless it runs N
// frames (60 by default) at the fixed frame time and writes the screenshot through
// OffscreenRenderer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/sdl/DemoScenes.h"
#include "platform/core/Engine.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Window.h"

using namespace ecto;

int main(int argc, char** argv) {
    bool headless = false, help = false;
    long frames = -1;
    std::string shot, assets = ECTO_BENCH_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            headless = true;
        else if (a == "--frames" && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (a == "--shot" && i + 1 < argc)
            shot = argv[++i];
        else if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--show-help")
            help = true;
        else {
            std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--shot FILE.png] [--assets DIR] [--show-help]\n",
                         argv[0]);
            return 2;
        }
    }
    Engine engine(EngineDef{.realTime = !headless});
    engine.SetAssetRoot(assets);
    engine.Scenes().Register("Scene_Look", [](SceneBuild& b) { bench::BuildLookScene(b); });

    if (headless) {
        OffscreenRenderer offscreen(engine);
        engine.Scenes().LoadNow("Scene_Look");
        for (long i = 0; i < (frames < 0 ? 60 : frames); ++i) engine.Step();
        if (!shot.empty() && !offscreen.Screenshot(shot)) return 1;
        return 0;
    }
    std::string error;
    auto window = Window::Open(engine, {}, &error);
    if (!window) {
        std::fprintf(stderr, "ecto_sdl_demo: %s\n", error.c_str());
        return 1;
    }
    window->ShowHelp(help);
    engine.Scenes().LoadNow("Scene_Look");
    engine.onKey.Subscribe(&engine, [&engine](const std::string& key) { engine.GetLog().Write("key " + key); });
    for (long i = 0; frames < 0 || i < frames; ++i)
        if (!window->RunFrame()) break;
    if (!shot.empty() && !window->Screenshot(shot)) return 1;
    return 0;
}
