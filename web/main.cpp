// Ectometer in the browser: the entry point of the web build (scripts/web.sh). The page's script
// (page/page.js) has mounted the preference folder on the browser's storage and handed over the
// site's config.json and the page's address as arguments (PageSettings: the settings are checked
// by the desktop's rules, and a link can set only the seed and the message log). main() runs the
// start-up both builds share (app/start/Startup.h), opens the canvas window and hands the
// frames to the browser.
#include <cstdio>
#include <memory>
#include <string>

#include "app/start/Startup.h"
#include "platform/config/CommandLine.h"
#include "platform/config/Config.h"
#include "platform/config/PageSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Translations.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/Window.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebRunner.h"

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
    auto config = std::make_unique<Config>();
    const PageSettings settings = PageSettings::Read(argc, argv, *config);
    if (!settings.errors.empty()) {
        // The reason first: the page shows these lines at the top of its message.
        std::string lines;
        for (const std::string& e : settings.errors) lines += e + "\n";
        lines +=
            "Ectometer cannot start with these settings. The site's config.json sets them "
            "(its keys are those of the desktop's config file).\n";
        return Fail(lines, 2);
    }
    CommandLineOptions o;  // the page has no command line: the address's seed alone
    o.seed = settings.seed;

    static App app;
    app.engine = Startup::MakeEngine(o,
                                     {.assetRoot = WebPage::kAssetRoot,
                                      .prefsDir = WebPage::kPrefsDir,
                                      .realTime = true,
                                      .userLanguages = WebPage::UserLanguages()},
                                     std::move(config));
    Engine& engine = *app.engine;

    // Sound through Web Audio, mixed off the main thread; the window then opens no SDL audio.
    if (auto audio = WebAudio::Open(engine.GetLog(), engine.AssetRoot())) engine.SetAudio(std::move(audio));
    std::string error;
    app.window = Window::Open(engine, {}, &error);
    if (!app.window)
        return Fail(
            Tr(engine, "Ectometer needs WebGL, which this browser lacks or has switched off.") + "\n(" + error + ")\n",
            1);
    app.runner = std::make_unique<WebRunner>(engine, *app.window);
    // Once the runner's driver records the log, so the page's tests see these too.
    for (const std::string& line : settings.logLines) engine.GetLog().Write(line);
    Startup::StartApp(engine);
    app.runner->Start();
    return 0;
}
