// Ectometer's entry point: reads the command line and the configuration, opens the preference
// store, builds the engine with the app's scenes, and runs frames headless (for scripts, tests
// and screenshots) or in the window.
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>

#include "platform/config/CommandLine.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/os/Paths.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/Scenes.h"

#ifndef ECTO_VERSION
#define ECTO_VERSION "0.0.0"
#endif

using namespace ecto;

namespace {

uint64_t ChooseSeed(const CommandLineOptions& o) {
    if (o.seed) return *o.seed;
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

std::unique_ptr<Engine> MakeEngine(const CommandLineOptions& o, std::unique_ptr<Config> config) {
    EngineDef def{.seed = ChooseSeed(o), .fixedDt = o.fixedDt, .realTime = !o.headless};
    auto engine = std::make_unique<Engine>(def);
    engine->SetAssetRoot(DefaultAssetRoot());
    engine->SetConfig(std::move(config));
    std::string dir = o.prefsDir.empty() ? DefaultPrefsDir() : o.prefsDir;
    engine->SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(dir, engine->GetLog())));
    RegisterScenes(*engine);
    engine->Scenes().LoadNow(kMainSceneName);
    return engine;
}

// Headless: a fixed frame time, for as many frames or seconds as asked (10 s by default).
int RunHeadless(Engine& engine, const CommandLineOptions& o) {
    uint64_t frames = o.frames ? *o.frames
                      : static_cast<uint64_t>((o.seconds ? *o.seconds : 10.0) / engine.GetClock().FixedDt() + 0.5);
    for (uint64_t i = 0; i < frames; ++i) engine.Step();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult cl = CommandLine::Parse(argc, argv, ECTO_VERSION);
    if (cl.exitStatus) {
        std::fputs(cl.out.c_str(), stdout);
        std::fputs(cl.err.c_str(), stderr);
        return *cl.exitStatus;
    }
    const CommandLineOptions& o = cl.options;
    auto config = std::make_unique<Config>();
    if (ConfigResult r = config->Load(o.configFile, o.sets); !r.Ok()) {
        for (auto& e : r.errors) std::fprintf(stderr, "ectometer: %s\n", e.c_str());
        return 2;
    }
    auto engine = MakeEngine(o, std::move(config));
    if (!o.headless)
        engine->GetLog().Write("The window is not built yet: running headless instead");
    return RunHeadless(*engine, o);
}
