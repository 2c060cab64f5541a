// Every detector may be destroyed at any moment of its life, the start-up show included: a swap
// of skins deletes the controller while the rest of its scene (LEDs, needles) is still there for
// a frame or more. Whatever the show left running must then never reach the controller. The
// sanitizer run of the suite turns a late call into a failure.
//
// One row per skin of the skin table (its scene as the skin test kit loads it, its power
// handler), and one more per classic EMF meter that the default skin's scene can carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SkinTable.h"
#include "app/base/SceneBase.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

struct DetectorRow {
    std::string name;  // the test's name
    test::SkinSceneDef scene;
    std::string powerHandler;
};

std::vector<DetectorRow> Detectors() {
    std::vector<DetectorRow> rows;
    for (const SkinDef& skin : kSkins)
        rows.push_back({std::string(skin.id), {.skin = std::string(skin.id)}, std::string(skin.powerHandler)});
    const SkinDef& emf = kSkins.front();
    for (const char* model : {"SceneDeviceMain", "SceneDeviceMainNew"})
        rows.push_back({model,
                        {.skin = std::string(emf.id), .settings = {std::string("emf_model=") + model}},
                        std::string(emf.powerHandler)});
    return rows;
}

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

INSTANTIATE_TEST_SUITE_P(Detectors, DetectorLifetimeTest, ::testing::ValuesIn(Detectors()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ecto
