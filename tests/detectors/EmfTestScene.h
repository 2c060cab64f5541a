#pragma once
// "Scene_DetectorMain" loaded beside a minimal main scene (a main camera, a sound manager whose
// library holds the EMF meter's four sounds as silent clips, the advertising manager), handed
// the main camera as the main controller does. The event recorder is on, so a test reads the
// sounds and ad requests of what it did from the recorded events.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/SceneBase.h"
#include "detectors/core/DataParamsMainDevice.h"
#include "platform/config/Config.h"
#include "platform/core/Button.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "services/ManagerAds.h"
#include "sound/ManagerSounds.h"
#include "tests/support/TestEngine.h"

namespace ecto::test {

inline DataSound SilentSound(const std::string& name, double seconds) {
    DataSound d;
    d.soundName = name;
    d.sound = std::make_shared<AudioClip>();
    d.sound->name = name;
    d.sound->seconds = seconds;
    return d;
}

class EmfTestScene {
public:
    TestEngine t;
    Engine& e = t.engine;
    Camera* mainCamera = nullptr;
    SceneObject* controller = nullptr;

    // `before` runs on the preference store before the scene loads.
    explicit EmfTestScene(const std::string& model = "SceneDeviceMainNewNew",
                          const std::function<void(PrefStore&)>& before = {}) {
        auto config = std::make_unique<Config>();
        EXPECT_TRUE(config->ApplyOverride("emf_model=" + model).Ok());
        e.SetConfig(std::move(config));
        e.Recorder().SetEnabled(true);
        if (before) before(e.Prefs());
        DataParamsMainDevice::Init(e.Prefs());
        e.Scenes().Register("Scene_TestMain", [this](SceneBuild& b) {
            mainCamera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            ManagerSounds& sounds = kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>();
            sounds.arraySounds = {SilentSound("emf_on_sound", 0.5), SilentSound("emf_off_sound", 0.5),
                                  SilentSound("emf_bg_sound", 2), SilentSound("emf_bip1_sound", 0.08)};
            kit::MakeGroup(b, nullptr, "ManagerAds").Add<ManagerAds>();
        });
        e.Scenes().Register("Scene_DetectorMain", BuildSceneDetectorMain);
        e.Scenes().LoadNow("Scene_TestMain");
        e.Scenes().LoadNow("Scene_DetectorMain");
        controller = e.Find("Scene_DetectorMain");
        controller->Get<SceneBase>()->SetNewCamera(*mainCamera);
        t.Frames(1);
        e.Recorder().Take();
    }
    EmfTestScene(const EmfTestScene&) = delete;
    EmfTestScene& operator=(const EmfTestScene&) = delete;

    template <class Meter>
    Meter& Controller() {
        Meter* m = controller->Get<Meter>();
        EXPECT_NE(m, nullptr) << "Scene_DetectorMain carries another model";
        return *m;
    }

    SceneObject& Object(std::string_view name) {
        SceneObject* o = e.Find(name);
        EXPECT_NE(o, nullptr) << "no object named " << name;
        return *o;
    }
    template <class T>
    T& Component(std::string_view name) {
        return *Object(name).Get<T>();
    }

    // Clicks the one shown, interactable button bound to `handler`, as a touch would in the
    // next frame's input phase.
    void Press(std::string_view handler) {
        Button* found = nullptr;
        e.ForEachObject([&](SceneObject& o) {
            if (Button* b = o.Get<Button>(); b && b->IsInteractable() && b->onClick.HasHandler(handler)) {
                EXPECT_EQ(found, nullptr) << "two buttons are bound to " << handler;
                found = b;
            }
        });
        ASSERT_NE(found, nullptr) << "no button is bound to " << handler;
        found->onClick.Invoke();
    }

    std::vector<std::string> TakeEvents() { return e.Recorder().Take(); }

    // Recorded "play" events of one sound.
    static int Plays(const std::vector<std::string>& events, std::string_view sound) {
        int n = 0;
        const std::string name = "\"name\":\"" + std::string(sound) + "\"";
        for (const auto& ev : events)
            if (ev.find("\"action\":\"play\"") != std::string::npos && ev.find(name) != std::string::npos) ++n;
        return n;
    }
    // Index of the first event holding every one of `parts`, or -1.
    static int IndexOf(const std::vector<std::string>& events, std::initializer_list<std::string_view> parts) {
        for (size_t i = 0; i < events.size(); ++i) {
            bool all = true;
            for (auto p : parts) all = all && events[i].find(p) != std::string::npos;
            if (all) return static_cast<int>(i);
        }
        return -1;
    }
};

}  // namespace ecto::test
