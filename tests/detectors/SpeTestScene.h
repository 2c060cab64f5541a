#pragma once
// "Scene_DetectorSPE" loaded beside a minimal main scene (a main camera, a sound manager whose
// library holds the scanner's sounds as silent clips, the advertising manager) and handed the
// main camera, as the main controller does. The scanner's class-wide state is reset before and
// after, so no test sees another's. The event recorder is on: sounds and ad requests are read
// from the recorded events.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Button.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "services/ManagerAds.h"
#include "sound/ManagerSounds.h"
#include "tests/detectors/EmfTestScene.h"
#include "tests/support/TestEngine.h"

namespace ecto::test {

class SpeTestScene {
public:
    TestEngine t;
    Engine& e = t.engine;
    Camera* mainCamera = nullptr;
    SceneDeviceSPE* scanner = nullptr;
    SceneHandle scene{};

    SpeTestScene() {
        SceneDeviceSPE::ResetClassState();
        e.Recorder().SetEnabled(true);
        e.Scenes().Register("Scene_TestMain", [this](SceneBuild& b) {
            mainCamera = kit::MakeCamera(b, "Main Camera").Get<Camera>();
            ManagerSounds& sounds = kit::MakeGroup(b, nullptr, "ManagerSounds").Add<ManagerSounds>();
            sounds.arraySounds = {SilentSound("background_SPE", 4), SilentSound("spe_beep_0", 0.38),
                                  SilentSound("spe_beep_1", 0.16)};
            kit::MakeGroup(b, nullptr, "ManagerAds").Add<ManagerAds>();
        });
        e.Scenes().Register("Scene_DetectorSPE", BuildSceneDetectorSPE);
        e.Scenes().LoadNow("Scene_TestMain");
        scene = e.Scenes().LoadNow("Scene_DetectorSPE");
        scanner = e.Find("Scene_DetectorSPE")->Get<SceneDeviceSPE>();
        scanner->SetNewCamera(*mainCamera);
        t.Frames(1);
        e.Recorder().Take();
    }
    ~SpeTestScene() { SceneDeviceSPE::ResetClassState(); }
    SpeTestScene(const SpeTestScene&) = delete;
    SpeTestScene& operator=(const SpeTestScene&) = delete;

    SceneObject& Object(std::string_view name) {
        SceneObject* o = e.Find(name);
        EXPECT_NE(o, nullptr) << "no object named " << name;
        return *o;
    }

    void Press(std::string_view handler) {
        Button* found = nullptr;
        e.ForEachObject([&](SceneObject& o) {
            if (Button* b = o.Get<Button>(); b && b->IsInteractable() && b->onClick.HasHandler(handler)) found = b;
        });
        ASSERT_NE(found, nullptr) << "no button is bound to " << handler;
        found->onClick.Invoke();
    }

    // A press at window pixel `from` released at `to`, through the ordinary touch path.
    void Swipe(Vec2 from, Vec2 to) {
        e.Ui().Queue({PointerInput::Type::Down, 0, from});
        t.Frames(1);
        e.Ui().Queue({PointerInput::Type::Move, 0, to});
        e.Ui().Queue({PointerInput::Type::Up, 0, to});
        t.Frames(1);
    }

    // Switched on and run to the first live frame.
    void GoLive() {
        Press("Trigger_ButtonClick_OnOff");
        for (int i = 0; i < 400 && !scanner->_updateOn; ++i) t.Frames(1);
        ASSERT_TRUE(scanner->_updateOn) << "the start-up show never ended";
    }

    float RightWing() { return Object("ItemWing_Right").transform.Rotation(); }
    float LeftWing() { return Object("ItemWing_Left").transform.Rotation(); }

    std::vector<std::string> TakeEvents() { return e.Recorder().Take(); }
    static int Plays(const std::vector<std::string>& events, std::string_view sound) {
        return EmfTestScene::Plays(events, sound);
    }
};

}  // namespace ecto::test
