#pragma once
// The start-up sequence both mains share (app/main.cpp on the desktop, web/main.cpp in the
// browser), in the order they run it:
//   1. LoadConfig   the settings the command line names (file, then --set overrides), checked
//                   by the same code on both builds, so both fail with the same lines;
//   2. MakeEngine   the engine: the seed (--seed, else the device's randomness), fixed or real
//                   time, the assets, the settings and the preference store in its folder;
//   3. (the build's own backend: window or headless renderer, browser frames, bridge host)
//   4. StartApp     the app's scenes registered and the main scene loaded, which starts the rest.
// The command line itself is parsed by each main (the desktop adds its keys to --help).
#include <memory>
#include <string>
#include <vector>

#include "platform/config/CommandLine.h"
#include "platform/config/Config.h"
#include "platform/core/Engine.h"

namespace ecto {

struct EngineStartDef {
    std::string assetRoot;
    std::string prefsDir;   // the preference store's folder
    bool realTime = false;  // a window or a page: real frame time and wall clock
    // The user's languages, most wanted first (the environment, the browser's list): what the
    // `language` setting "auto" follows.
    std::vector<std::string> userLanguages;
};

class Startup {
public:
    // The settings, or nullptr after their errors, each appended to `errors` as one
    // "ectometer: ..." line.
    static std::unique_ptr<Config> LoadConfig(const CommandLineOptions& o, std::string& errors);
    // The seed of a run: --seed, else a fresh one from the device.
    static uint64_t ChooseSeed(const CommandLineOptions& o);
    // A run driven by a script records the outside calls of the whole run, start-up included.
    static std::unique_ptr<Engine> MakeEngine(const CommandLineOptions& o, const EngineStartDef& def,
                                              std::unique_ptr<Config> config);
    // Registers every scene and loads the main scene, whose controller starts the rest.
    static void StartApp(Engine& engine);
};

}  // namespace ecto
