#pragma once
// "Scene_DetectorSPE" on the skin test kit (tests/support/SkinScene.h), with what the scanner's
// tests share: its controller, a swipe through the ordinary touch path, the run to the live
// phase and the wings' angles. The scanner's class-wide state starts as a fresh launch has it:
// the previous test's engine put it back at its teardown.
#include <string>
#include <string_view>
#include <vector>

#include "detectors/models/SceneDeviceSPE.h"
#include "tests/support/SkinScene.h"

namespace ecto::test {

class SpeTestScene : public SkinScene {
public:
    SceneDeviceSPE* scanner = nullptr;
    SceneHandle scene{};

    SpeTestScene() : SkinScene({.skin = "DetectorSPE"}) {
        scanner = &Controller<SceneDeviceSPE>();
        scene = e.Scenes().GetByName("Scene_DetectorSPE");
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

    // Recorded "play" events of one sound among raw recorded lines.
    static int Plays(const std::vector<std::string>& events, std::string_view sound) {
        return test::Plays(EventsOfType(events, "sound"), sound);
    }
};

}  // namespace ecto::test
