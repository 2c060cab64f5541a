// Ectometer's entry point on the desktop: reads the command line, then runs the start-up both
// builds share (app/start/Startup.h: settings, engine and preferences, the app's scenes) and
// runs frames in the window, or headless (for scripts, tests and screenshots). A script drives
// either.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/start/Startup.h"
#include "platform/automation/ScriptDriver.h"
#include "platform/bridge/CommonHelperStandIn.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/config/CommandLine.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/LanguageChoice.h"
#include "platform/os/FileExists.h"
#include "platform/os/Paths.h"
#include "platform/os/UrlOpener.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlBridgeHost.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowStateFile.h"

#ifndef ECTO_VERSION
#define ECTO_VERSION "0.0.0"
#endif

using namespace ecto;

namespace {

std::unique_ptr<Engine> MakeEngine(const CommandLineOptions& o, const std::string& assetRoot,
                                   std::unique_ptr<Config> config, bool realTime) {
    const std::string dir = o.prefsDir.empty() ? DefaultPrefsDir() : o.prefsDir;
    auto env = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    return Startup::MakeEngine(o,
                               {.assetRoot = assetRoot,
                                .prefsDir = dir,
                                .realTime = realTime,
                                .userLanguages = LanguageChoice::FromEnvironment(env("LANGUAGE"), env("LC_ALL"),
                                                                                 env("LC_MESSAGES"), env("LANG"))},
                               std::move(config));
}

std::string HeadlessCardFolder(const PrefStore& prefs) {
    return prefs.Folder().empty() ? std::string() : prefs.Folder() + "/share-cards";
}

// The preference folder belongs to one running copy: a second one on the same folder stops
// before it shows anything, rather than run with settings it could not keep.
bool FolderInUse(Engine& engine) {
    const std::string& inUse = engine.Prefs().InUseMessage();
    if (inUse.empty()) return false;
    std::fprintf(stderr, "ectometer: %s; quit it first, or give this copy its own folder with --prefs-dir\n",
                 inUse.c_str());
    return true;
}

// What --help adds to the option list: the window's keys and where the files are (help2man
// turns both into the man page, "Files:" into its FILES section).
std::string HelpKeysAndFiles() {
    std::string out = "\nKeys in the window (F1 shows them there too):\n";
    const std::vector<std::string>& lines = Window::HelpLines();
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t colon = lines[i].find(": ");
        std::string key = lines[i].substr(0, colon);
        std::string does = colon == std::string::npos ? "" : lines[i].substr(colon + 2);
        if (key.size() < 20) key.append(20 - key.size(), ' ');
        out += "  " + key + "  " + does + "\n";
    }
    out += "\nFiles:\n";
    out += "  assets   pictures, sounds and fonts, in <executable folder>/assets (a build folder), else in\n";
    out += "           <executable folder>/../share/ectometer (an installed tree, as /usr/share/ectometer)\n";
    out += "  config   settings, $XDG_CONFIG_HOME/ectometer/config (default ~/.config/ectometer/config);\n";
    out += "           it may be absent\n";
    out += "  prefs    your preferences, $XDG_CONFIG_HOME/ectometer/prefs, or DIR/prefs with --prefs-dir\n";
    out += "           DIR; written as you use the app and kept when it is uninstalled\n";
    out += "  cards    share cards, Ectometer-share-*.png in the desktop's pictures folder (~/Pictures\n";
    out += "           unless XDG_PICTURES_DIR or ~/.config/user-dirs.dirs names another); a headless run\n";
    out += "           keeps them in share-cards/ of its preference folder\n";
    out += "  lock     prefs.lock in the preference folder (else the folder itself): one running copy per\n";
    out += "           folder; a prefs file that cannot be read is kept as it is, and nothing is saved\n";
    return out;
}

// The assets in use, or nothing after one message saying where they were looked for.
std::optional<std::string> AssetRootOrComplain() {
    const std::string exeDir = ExecutableDir();
    if (auto root = FindAssetRoot(exeDir)) return root;
    std::string tried;
    for (const std::string& candidate : AssetRootCandidates(exeDir)) tried += (tried.empty() ? "" : " or ") + candidate;
    std::fprintf(stderr,
                 "ectometer: the assets folder is missing (looked for %s); the installation is incomplete: reinstall "
                 "the package, or build the assets with cmake --build\n",
                 tried.c_str());
    return std::nullopt;
}

// How many frames a run without a script lasts: --frames, --seconds, or forever (0) in the
// window and 10 s headless.
uint64_t FrameBudget(const CommandLineOptions& o, double dt, bool window) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<uint64_t>(*o.seconds / dt + 0.5);
    return window ? 0 : static_cast<uint64_t>(10.0 / dt + 0.5);
}

int RunScript(Engine& engine, const CommandLineOptions& o, DriverHooks hooks) {
    ScriptDriver driver(engine, std::move(hooks));
    if (o.script == "-") return driver.Run(std::cin, std::cout);
    // A folder opens as a stream that reads nothing: the run would do nothing and pass.
    if (FolderExists(o.script)) {
        std::fprintf(stderr, "ectometer: cannot read the script: it is a folder (%s)\n", o.script.c_str());
        return 2;
    }
    std::ifstream in(o.script);
    if (!in) {
        std::fprintf(stderr, "ectometer: cannot read the script %s\n", o.script.c_str());
        return 2;
    }
    return driver.Run(in, std::cout);
}

int RunHeadless(Engine& engine, const CommandLineOptions& o) {
    // No one watches a headless run: pages count as opened, but no browser starts.
    DesktopOpener().SetShowsPages(false);
    JavaBridge::Of(engine).Opener().SetShowsPages(false);
    OffscreenRenderer renderer(engine, o.width, o.height);
    engine.Ui().SetSpriteSizer(renderer.Sizer());
    // The Java bridge's desktop stand-ins draw the share card with it; nothing else to feel.
    auto bridgeHost = SdlBridgeHost::ForOffscreen(engine, renderer);
    // Scripted and test runs keep their cards beside their preferences, out of the user's pictures.
    if (auto* helper = JavaBridge::Of(engine).StandIn<CommonHelperStandIn>())
        helper->SetCardFolder(HeadlessCardFolder(engine.Prefs()));
    Startup::StartApp(engine);
    int status = 0;
    if (!o.script.empty()) {
        status = RunScript(engine, o,
                           {.stepFrame = [&] { engine.Step(); },
                            .screenshot = [&](const std::string& p) { return renderer.Screenshot(p); }});
    } else {
        for (uint64_t i = 0, n = FrameBudget(o, engine.GetClock().FixedDt(), false); i < n; ++i) engine.Step();
    }
    if (!o.screenshot.empty() && !renderer.Screenshot(o.screenshot)) status = status ? status : 1;
    return status;
}

int RunWindow(Engine& engine, const CommandLineOptions& o, Window& window) {
    engine.Ui().SetSpriteSizer(window.Sizer());
    // Share card, clipboard and vibration of the Java bridge's desktop stand-ins.
    auto bridgeHost = SdlBridgeHost::ForWindow(engine, window);
    Startup::StartApp(engine);
    int status = 0;
    if (!o.script.empty()) {
        status = RunScript(engine, o,
                           {.stepFrame = [&] { window.RunStep(); },
                            .screenshot = [&](const std::string& p) { return window.Screenshot(p); },
                            .realTime = true});
    } else {
        uint64_t n = FrameBudget(o, 1.0 / 60, true);
        for (uint64_t i = 0; (n == 0 || i < n) && window.RunFrame(); ++i) {}
    }
    if (!o.screenshot.empty() && !window.Screenshot(o.screenshot)) status = status ? status : 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult cl = CommandLine::Parse(argc, argv, ECTO_VERSION);
    if (cl.exitStatus) {
        if (cl.options.help && *cl.exitStatus == 0) {
            cl.out += HelpKeysAndFiles();
            // On standard error, so the man page made from the help text names no build folder.
            auto root = FindAssetRoot(ExecutableDir());
            cl.err += "ectometer: assets in use: " + root.value_or("none found") + "\n";
        }
        std::fputs(cl.out.c_str(), stdout);
        std::fputs(cl.err.c_str(), stderr);
        return *cl.exitStatus;
    }
    const CommandLineOptions& o = cl.options;
    const std::optional<std::string> assetRoot = AssetRootOrComplain();
    if (!assetRoot) return 1;
    auto loadConfig = [&]() {
        std::string errors;
        auto config = Startup::LoadConfig(o, errors);
        std::fputs(errors.c_str(), stderr);
        return config;
    };
    auto config = loadConfig();
    if (!config) return 2;
    if (o.headless) {
        auto engine = MakeEngine(o, *assetRoot, std::move(config), false);
        if (FolderInUse(*engine)) return 1;
        return RunHeadless(*engine, o);
    }
    auto engine = MakeEngine(o, *assetRoot, std::move(config), true);
    if (FolderInUse(*engine)) return 1;
    std::string error;
    // --size as asked; else where the user left it, or 85% of the display's height at first. The
    // place is kept beside the other desktop state, not among the preferences (WindowStateFile.h
    // says why).
    WindowOptions place{.width = o.width, .height = o.height};
    if (!o.sizeGiven) {
        place.placeOnDisplay = true;
        place.statePath = WindowStateFile::DefaultPath();
    }
    std::unique_ptr<Window> window = Window::Open(*engine, place, &error);
    if (window) return RunWindow(*engine, o, *window);
    std::fprintf(stderr, "ectometer: no window could be opened (%s); running headless instead\n", error.c_str());
    engine.reset();
    auto headless = MakeEngine(o, *assetRoot, loadConfig(), false);
    return RunHeadless(*headless, o);
}
