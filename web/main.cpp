// Ectometer in the browser: the entry point of the web build (scripts/web.sh). The page's script
// (page/page.js) has mounted the preference folder on the browser's storage and turned the
// page's address query and config.json into the same --set options the desktop takes, so the
// settings are checked by the same code and fail with the same messages. main() runs the
// start-up both builds share (app/start/Startup.h), opens the canvas window and hands the
// frames to the browser.
#include <cstdio>
#include <memory>
#include <string>

#include "app/start/Startup.h"
#include "platform/config/CommandLine.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/Window.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebRunner.h"

#ifndef ECTO_VERSION
#define ECTO_VERSION "0.0.0"
#endif

using namespace ecto;

namespace {

// Prints the lines as the desktop does and shows them on the page; returns the exit status.
int Fail(const std::string& lines, int status) {
    std::fputs(lines.c_str(), stderr);
    WebPage::ShowError(lines);
    return status;
}

// Kept for the page's whole life: main() returns while the browser runs the frames.
struct App {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<WebRunner> runner;
};

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult cl = CommandLine::Parse(argc, argv, ECTO_VERSION);
    if (cl.exitStatus) return Fail(cl.err + cl.out, *cl.exitStatus);
    const CommandLineOptions& o = cl.options;
    std::string errors;
    auto config = Startup::LoadConfig(o, errors);
    if (!config) return Fail(errors, 2);

    static App app;
    app.engine = Startup::MakeEngine(
        o, {.assetRoot = WebPage::kAssetRoot, .prefsDir = WebPage::kPrefsDir, .realTime = true}, std::move(config));
    Engine& engine = *app.engine;

    // Sound through Web Audio, mixed off the main thread; the window then opens no SDL audio.
    if (auto audio = WebAudio::Open(engine.GetLog(), engine.AssetRoot())) engine.SetAudio(std::move(audio));
    std::string error;
    app.window = Window::Open(engine, {}, &error);
    if (!app.window)
        return Fail("Ectometer needs WebGL, which this browser lacks or has switched off.\n(" + error + ")\n", 1);
    app.runner = std::make_unique<WebRunner>(engine, *app.window);
    Startup::StartApp(engine);
    app.runner->Start();
    return 0;
}
