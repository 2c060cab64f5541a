// Two skin choices within one frame (two taps before the first scene has loaded): the main
// controller ends with exactly one detector scene, the one it holds, which has the camera and
// whose requests reach it; the next swap leaves one detector scene again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/SceneMain.h"
#include "tests/app/ShellFixture.h"
#include "ui/PopUpLoader.h"

namespace ecto {
namespace {

struct TwoChoices {
    const char* name;
    const char* first;
    const char* second;
};
void PrintTo(const TwoChoices& c, std::ostream* os) { *os << c.name; }

class SceneMainSwapTest : public test::ShellTest, public ::testing::WithParamInterface<TwoChoices> {};

TEST_P(SceneMainSwapTest, TwoChoicesInOneFrameLeaveOneWorkingDetector) {
    test::RegisterFakeSkin(e, "DetectorSoviet");
    test::RegisterFakeShop(e);
    Start();
    Main().CallBackSelectSkin(GetParam().first, false);
    Main().CallBackSelectSkin(GetParam().second, false);
    t.Frames(4);
    const std::string second = GetParam().second;
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_" + second});
    auto* held = dynamic_cast<test::FakeDetector*>(Main().sceneSkin.Get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, Detector(second));
    EXPECT_EQ(held->camera, Main().mainCamera.Get());
    EXPECT_EQ(held->Object().Scene(), Main().currentSkinScene.id);
    EXPECT_EQ(PopUpLoader::Instance()->popUpState, POPUP_STATE::PASSIVE);

    // Its requests reach the main controller: "GoToShop" opens the selector.
    t.Seconds(SceneMain::kSelectorDelaySeconds);
    held->callBackSkin.Invoke("GoToShop");
    t.Frames(3);
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->activations, 1);

    Main().CallBackSelectSkin("DetectorMain", false);
    t.Frames(4);
    EXPECT_EQ(DetectorScenes(), std::vector<std::string>{"Scene_DetectorMain"});
    EXPECT_EQ(Main().sceneSkin.Get(), Detector("DetectorMain"));
}

INSTANTIATE_TEST_SUITE_P(Choices, SceneMainSwapTest,
                         ::testing::Values(TwoChoices{"SameSkin", "DetectorRadio", "DetectorRadio"},
                                           TwoChoices{"TwoSkins", "DetectorSoviet", "DetectorRadio"},
                                           TwoChoices{"CurrentSkinTwice", "DetectorMain", "DetectorMain"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ecto
