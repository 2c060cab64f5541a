// Every detector may be destroyed at any moment of its life, the start-up show included: a swap
// of skins deletes the controller while the rest of its scene (LEDs, needles) is still there for
// a frame or more. Whatever the show left running must then never reach the controller. The
// sanitizer run of the suite turns a late call into a failure.
//
// A new skin adds one row: a fixture type that loads its scene as the main controller does and
// offers `t` (the TestEngine), `e` (its Engine), `controller` (the controller's object) and
// `Press(handler)`, wrapped with the name of its power button's handler.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneBase.h"
#include "tests/detectors/EmfTestScene.h"

namespace ecto {
namespace {

template <class Model>
struct EmfSkin : test::EmfTestScene {
    static constexpr const char* kName = Model::kName;
    static constexpr const char* kPowerHandler = "Trigget_Click_ButtonOnOff";
    EmfSkin() : EmfTestScene(Model::kName) {}
};
struct ServerTuned {
    static constexpr const char* kName = "SceneDeviceMainNewNew";
};
struct Classic {
    static constexpr const char* kName = "SceneDeviceMain";
};
struct ClassicNew {
    static constexpr const char* kName = "SceneDeviceMainNew";
};

// The rows: one fixture type per detector.
using Detectors = ::testing::Types<EmfSkin<ServerTuned>, EmfSkin<Classic>, EmfSkin<ClassicNew>>;

struct DetectorNames {
    template <class Skin>
    static std::string GetName(int) {
        return Skin::kName;
    }
};

template <class Skin>
class DetectorLifetimeTest : public ::testing::Test {
protected:
    Skin s;

    // Deletes the controller as a skin swap does, then runs `frames` more frames.
    void DeleteControllerAndRun(int frames) {
        const std::string name = s.controller->Name();
        s.controller->template Get<SceneBase>()->DeleteScene();
        s.t.Frames(frames);
        EXPECT_EQ(s.e.Find(name), nullptr);
    }
};

TYPED_TEST_SUITE(DetectorLifetimeTest, Detectors, DetectorNames);

TYPED_TEST(DetectorLifetimeTest, DestroyedDuringTheStartUpShow) {
    this->s.Press(TypeParam::kPowerHandler);
    this->s.t.Frames(2);
    this->DeleteControllerAndRun(120);
}

TYPED_TEST(DetectorLifetimeTest, DestroyedRightAfterSwitchingOffWhileLive) {
    this->s.Press(TypeParam::kPowerHandler);
    this->s.t.Seconds(3);
    this->s.Press(TypeParam::kPowerHandler);
    this->DeleteControllerAndRun(60);
}

}  // namespace
}  // namespace ecto
