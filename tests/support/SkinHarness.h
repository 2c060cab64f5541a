#pragma once
// The one skin harness of the tests and the benchmarks: one skin's detector scene loaded as the
// app loads it, headless, at a fixed seed and frame time, beside a minimal main scene (a main
// camera, a sound manager with every clip of the sound table, the advertising manager), handed
// the main camera as the main controller does, one frame run. The event recorder is on (unless
// the def says otherwise), so a run reads what it caused (sounds, ad requests) from it. Without GoogleTest:
// what went wrong while loading is in `problems`, which test::SkinScene turns into failures and
// a benchmark into an error.
//
//   test::SkinHarness h{{.skin = "DetectorSoviet", .art = true, .sounds = test::SkinSounds::Built}};
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/SceneBase.h"
#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/config/Config.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "services/ManagerAds.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"
#include "tests/support/PressButton.h"
#include "tests/support/TestEngine.h"

namespace ecto::test {

// A clip of `seconds` without samples: players treat it as playing for that long.
inline DataSound SilentSound(const std::string& name, double seconds) {
    DataSound d;
    d.soundName = name;
    d.sound = std::make_shared<AudioClip>();
    d.sound->name = name;
    d.sound->seconds = seconds;
    return d;
}

// Every clip of the sound table, silent: effects as long as a short beep, loops a few seconds.
inline std::vector<DataSound> SilentSoundLibrary() {
    std::vector<DataSound> out;
    for (const SoundRow& row : AllSounds())
        out.push_back(SilentSound(std::string(row.name), row.kind == SoundKind::Loop ? 2.0 : 0.08));
    return out;
}

// Every clip of the sound table, as built (their real lengths), from the engine's asset root.
inline std::vector<DataSound> BuiltSoundLibrary(Engine& engine) {
    std::vector<DataSound> out;
    for (const SoundRow& row : AllSounds()) {
        const std::string name(row.name);
        DataSound d = DataSound::Create(engine.Audio().LoadClip(name), 1.0f);
        d.soundName = name;
        out.push_back(std::move(d));
    }
    return out;
}

enum class SkinSounds { Silent, Built };

struct SkinSceneDef {
    std::string skin = "DetectorMain";        // loads "Scene_" + skin, controller of that name
    std::vector<std::string> settings{};      // "key=value" overrides of the run's settings
    std::function<void(PrefStore&)> prefs{};  // runs on the preference store before the scene loads
    bool art = false;                         // load the built assets (screenshots, benchmarks)
    SkinSounds sounds = SkinSounds::Silent;   // Built: the built clips, with their lengths (needs art)
    uint64_t seed = TestEngine::kSeed;
    bool record = true;  // the event recorder on (a benchmark counting allocations turns it off)
};

class SkinHarness {
public:
    TestEngine t;
    Engine& e = t.engine;
    Camera* mainCamera = nullptr;
    SceneObject* controller = nullptr;
    std::vector<std::string> problems;  // empty when the scene loaded as the app loads it

    explicit SkinHarness(const SkinSceneDef& def = {}) : t(def.seed) {
        auto config = std::make_unique<Config>();
        for (const auto& s : def.settings)
            if (!config->ApplyOverride(s).Ok()) problems.push_back("the setting " + s + " does not apply");
        e.SetConfig(std::move(config));
        if (def.art) e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Recorder().SetEnabled(def.record);
        if (def.prefs) def.prefs(e.Prefs());
        DataParamsMainDevice::Of(e).Init(e.Prefs());
        RegisterScenes(e);
        e.Scenes().Register("Scene_SkinTestMain", [this, sounds = def.sounds](SceneBuild& b) {
            mainCamera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>().arraySounds =
                sounds == SkinSounds::Built ? BuiltSoundLibrary(e) : SilentSoundLibrary();
            kit::MakeGroup(b, nullptr, "ManagerAds").Add<ManagerAds>();
        });
        const std::string scene = "Scene_" + def.skin;
        e.Scenes().LoadNow("Scene_SkinTestMain");
        e.Scenes().LoadNow(scene);
        controller = e.Find(scene);
        if (!controller) problems.push_back(scene + " has no controller object named like it");
        if (controller) controller->Get<SceneBase>()->SetNewCamera(*mainCamera);
        t.Frames(1);
        e.Recorder().Take();
    }
    SkinHarness(const SkinHarness&) = delete;
    SkinHarness& operator=(const SkinHarness&) = delete;

    // The controller component of model T, or nullptr.
    template <class T>
    T* ControllerAs() const {
        return controller ? controller->Get<T>() : nullptr;
    }
    // Presses the button bound to `handler`; false, with the reason in `error`, without one.
    bool PressButton(std::string_view handler, std::string& error) { return test::PressButton(e, handler, error); }
    void Frames(int n) { t.Frames(n); }
    void Seconds(double seconds) { t.Seconds(seconds); }
};

}  // namespace ecto::test
