#pragma once
// One skin's detector scene loaded as the app loads it, headless, at the fixed seed and frame
// time of TestEngine: beside a minimal main scene (a main camera, a sound manager whose library
// holds every clip of the sound table as a silent clip, the advertising manager), handed the
// main camera as the main controller does, one frame run. The event recorder is on, so a test
// reads what it caused (sounds, ad requests) from the recorded events.
//
//   test::SkinScene s{{.skin = "DetectorMain", .settings = {"emf_model=SceneDeviceMain"}}};
//   auto& meter = s.Controller<SceneDeviceMain>();
//   s.Press("Trigget_Click_ButtonOnOff");
//   s.Seconds(2.5);
//   EXPECT_EQ(test::Plays(s.TakeEvents("sound"), "emf_bip1_sound"), 4);
#include <gtest/gtest.h>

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
#include "tests/support/Press.h"
#include "tests/support/RecordedEvents.h"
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

struct SkinSceneDef {
    std::string skin = "DetectorMain";        // loads "Scene_" + skin, controller of that name
    std::vector<std::string> settings{};      // "key=value" overrides of the run's settings
    std::function<void(PrefStore&)> prefs{};  // runs on the preference store before the scene loads
    bool art = false;                         // load the built art (for screenshots)
};

class SkinScene {
public:
    TestEngine t;
    Engine& e = t.engine;
    Camera* mainCamera = nullptr;
    SceneObject* controller = nullptr;

    explicit SkinScene(const SkinSceneDef& def = {}) {
        auto config = std::make_unique<Config>();
        for (const auto& s : def.settings) EXPECT_TRUE(config->ApplyOverride(s).Ok()) << s;
        e.SetConfig(std::move(config));
        if (def.art) e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
        e.Recorder().SetEnabled(true);
        if (def.prefs) def.prefs(e.Prefs());
        DataParamsMainDevice::Init(e.Prefs());
        RegisterScenes(e);
        e.Scenes().Register("Scene_SkinTestMain", [this](SceneBuild& b) {
            mainCamera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>().arraySounds = SilentSoundLibrary();
            kit::MakeGroup(b, nullptr, "ManagerAds").Add<ManagerAds>();
        });
        const std::string scene = "Scene_" + def.skin;
        e.Scenes().LoadNow("Scene_SkinTestMain");
        e.Scenes().LoadNow(scene);
        controller = e.Find(scene);
        EXPECT_NE(controller, nullptr) << scene << " has no controller object named like it";
        if (controller) controller->Get<SceneBase>()->SetNewCamera(*mainCamera);
        t.Frames(1);
        e.Recorder().Take();
    }
    SkinScene(const SkinScene&) = delete;
    SkinScene& operator=(const SkinScene&) = delete;

    // The controller component, of the model the test expects.
    template <class T>
    T& Controller() {
        T* c = controller ? controller->Get<T>() : nullptr;
        EXPECT_NE(c, nullptr) << "the scene's controller is another model";
        return *c;
    }
    // An object by name or by the end of its path ("Button_OnOff/Image_Active").
    SceneObject& Object(std::string_view name) {
        std::string error;
        SceneObject* o = ObjectLookup(e).FindOne(name, error);
        EXPECT_NE(o, nullptr) << error;
        return *o;
    }
    template <class T>
    T& Component(std::string_view name) {
        return *Object(name).Get<T>();
    }

    void Press(std::string_view handler) { test::Press(e, handler); }
    void Frames(int n) { t.Frames(n); }
    void Seconds(double seconds) { t.Seconds(seconds); }

    // Every event recorded since the last take, as the recorder holds them.
    std::vector<std::string> TakeEvents() { return e.Recorder().Take(); }
    // Those of one type, parsed.
    std::vector<nlohmann::json> TakeEvents(std::string_view type) { return test::TakeEvents(e, type); }
};

}  // namespace ecto::test
