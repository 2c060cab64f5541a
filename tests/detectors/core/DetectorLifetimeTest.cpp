// Every detector may be destroyed at any moment of its life, the start-up show included: a swap
// of skins deletes the controller while the rest of its scene (LEDs, needles) is still there for
// a frame or more. Whatever the show left running must then never reach the controller. The
// sanitizer run of the suite turns a late call into a failure.
//
// A new skin adds one row: its scene as the skin test kit loads it, and its power handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/SceneBase.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

struct DetectorRow {
    std::string name;  // the test's name
    test::SkinSceneDef scene;
    std::string powerHandler;
};

const std::vector<DetectorRow> kDetectors = {
    {"SceneDeviceMainNewNew",
     {.skin = "DetectorMain", .settings = {"emf_model=SceneDeviceMainNewNew"}},
     "Trigget_Click_ButtonOnOff"},
    {"SceneDeviceMain",
     {.skin = "DetectorMain", .settings = {"emf_model=SceneDeviceMain"}},
     "Trigget_Click_ButtonOnOff"},
    {"SceneDeviceMainNew",
     {.skin = "DetectorMain", .settings = {"emf_model=SceneDeviceMainNew"}},
     "Trigget_Click_ButtonOnOff"},
    {"SceneDeviceSoviet", {.skin = "DetectorSoviet"}, "Trigger_ButtonClick_OnOff"},
    {"SceneDeviceSPE", {.skin = "DetectorSPE"}, "Trigger_ButtonClick_OnOff"},
    // The radio scanner.
    {"SceneDeviceRadio", {.skin = "DetectorRadio"}, "Trigget_Click_ButtonOnOff"},
};

class DetectorLifetimeTest : public ::testing::TestWithParam<DetectorRow> {
protected:
    test::SkinScene s{GetParam().scene};

    void Power() { s.Press(GetParam().powerHandler); }
    // Deletes the controller as a skin swap does, then runs `frames` more frames.
    void DeleteControllerAndRun(int frames) {
        ASSERT_NE(s.controller, nullptr);
        const std::string name = s.controller->Name();
        s.controller->Get<SceneBase>()->DeleteScene();
        s.Frames(frames);
        EXPECT_EQ(s.e.Find(name), nullptr);
    }
};

// Two frames after the press, then 120 frames: the show's timers and blink chains outlive it.
TEST_P(DetectorLifetimeTest, DestroyedDuringTheStartUpShow) {
    Power();
    s.Frames(2);
    DeleteControllerAndRun(120);
}

TEST_P(DetectorLifetimeTest, DestroyedRightAfterSwitchingOffWhileLive) {
    Power();
    s.Seconds(3);
    Power();
    DeleteControllerAndRun(60);
}

INSTANTIATE_TEST_SUITE_P(Detectors, DetectorLifetimeTest, ::testing::ValuesIn(kDetectors),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ecto
