/*
 * Turns parsed options into a running app: the settings move into a new engine, which then gets
 * its translations, preferences and scenes.
 */
#include "app/start/Startup.h"

#include <random>

#include "platform/core/Translations.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/Scenes.h"

namespace ecto {

std::unique_ptr<Config> Startup::LoadConfig(const CommandLineOptions& o, std::string& errors) {
    auto config = std::make_unique<Config>();
    ConfigResult r = config->Load(o.configFile, o.sets);
    for (const std::string& e : r.errors) errors += "ectometer: " + e + "\n";
    return r.Ok() ? std::move(config) : nullptr;
}

uint64_t Startup::ChooseSeed(const CommandLineOptions& o) {
    if (o.seed) return *o.seed;
    std::random_device rd;
    // One draw gives 32 bits, so the first fills the high half and the second the low.
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

std::unique_ptr<Engine> Startup::MakeEngine(const CommandLineOptions& o, const EngineStartDef& def,
                                            std::unique_ptr<Config> config) {
    auto engine =
        std::make_unique<Engine>(EngineDef{.seed = ChooseSeed(o), .fixedDt = o.fixedDt, .realTime = def.realTime});
    engine->GetLog().SetVerbose(o.verbose);
    if (!o.script.empty()) engine->Recorder().SetEnabled(true);
    engine->SetAssetRoot(def.assetRoot);
    engine->SetConfig(std::move(config));
    // Comes after SetConfig, because the `language` setting decides whether userLanguages is
    // followed.
    Translations::Load(*engine, def.userLanguages);
    engine->SetPrefs(std::make_unique<PrefStore>(PrefStore::Open(def.prefsDir, engine->GetLog())));
    return engine;
}

void Startup::StartApp(Engine& engine) {
    // LoadNow looks the main scene up by name, so registration has to come first.
    RegisterScenes(engine);
    engine.Scenes().LoadNow(kMainSceneName);
}

}  // namespace ecto
