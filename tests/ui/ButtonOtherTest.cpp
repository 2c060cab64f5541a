/*
 * Tests a button whose visibility and badge size follow the integer preference "othersState". The
 * parameterised suite builds the button by hand for each stored value and checks its look after
 * one frame, and a second test calls SetState directly and samples the badge scale over time. The
 * last test loads the main scene, presses the button and compares the recorded bridge calls. Each
 * test constructs its own TestEngine and sets the preference before the button is created.
 */
#include "ui/ButtonOther.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "detectors/core/DeviceBase.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/config/Config.h"
#include "platform/prefs/PrefStore.h"
#include "scenes/Scenes.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// Differs from the scales 0, 0.8 and 1 that the known states give, so a state that leaves the
// badge alone can be told apart.
constexpr float kAuthored = 1.1f;  // the badge's scale as the scene made it

struct Look {
    const char* name;
    int state;  // -1: no preference stored
    bool shown;
    float badge;
};
// The test library finds this by argument lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const Look& c, std::ostream* os) { *os << c.name; }

class ButtonOtherLookTest : public ::testing::TestWithParam<Look> {};

TEST_P(ButtonOtherLookTest, FollowsOthersStateWhenCreated) {
    test::TestEngine t;
    // A negative state is not written at all, so the case covers a missing key and not a stored
    // -1.
    if (GetParam().state >= 0) t.engine.Prefs().SetInt("othersState", GetParam().state);
    SceneObject& root = t.engine.CreateObject("Button_Other");
    root.SetActive(false);  // wired before its creation step, as a scene does
    ButtonOther& other = root.Add<ButtonOther>();
    SceneObject& alert = t.engine.CreateObject("GO_Alert", &root);
    alert.transform.SetLocalScale({kAuthored, kAuthored});
    other.GO_Alert = &alert;
    root.SetActive(true);
    t.Frames(1);
    EXPECT_EQ(root.ActiveSelf(), GetParam().shown);
    EXPECT_NEAR(alert.transform.LocalScale().x, GetParam().badge, 1e-5);
}

// Value 7 matches no known state: the button is shown and the badge keeps its 1.1.
INSTANTIATE_TEST_SUITE_P(States, ButtonOtherLookTest,
                         ::testing::Values(Look{"Absent", -1, false, 0}, Look{"Hidden", 0, false, 0},
                                           Look{"Static", 1, true, 1}, Look{"Pulsed", 2, true, 0.8f},
                                           Look{"Unknown", 7, true, kAuthored}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonOtherTest, StateTwoPulsesTheBadgeOnceAndRestsSmall) {
    test::TestEngine t;
    SceneObject& root = t.engine.CreateObject("Button_Other");
    ButtonOther& other = root.Add<ButtonOther>();
    SceneObject& alert = t.engine.CreateObject("GO_Alert", &root);
    other.GO_Alert = &alert;
    // With 0.5 the badge takes half a second from 0.8 up to 1.2 and as long again back down.
    other.fadeSpeed = 0.5f;
    t.Frames(1);
    other.SetState(2);
    auto scale = [&] { return alert.transform.LocalScale().x; };
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    t.Seconds(0.25);
    EXPECT_GT(scale(), 0.8f);
    t.Seconds(0.25);
    EXPECT_NEAR(scale(), 1.2f, 1e-3);
    t.Seconds(0.5);
    EXPECT_NEAR(scale(), 0.8f, 1e-3);
    // One more second at rest shows that the pulse does not repeat.
    t.Seconds(1);
    EXPECT_NEAR(scale(), 0.8f, 1e-5);
    EXPECT_EQ(alert.transform.LocalScale().y, scale());
}

// A detector that only counts its switch-offs.
class CountingDetector : public DeviceBase {
public:
    int turnOffs = 0;
    void TurnOff() override {
        DeviceBase::TurnOff();
        ++turnOffs;
    }
};

TEST(ButtonOtherTest, APressHidesItForGoodSwitchesTheDetectorOffAndOpensTheAppList) {
    test::TestEngine t;
    Engine& e = t.engine;
    auto config = std::make_unique<Config>();
    ASSERT_TRUE(config->ApplyOverride("server_base_address=https://example.org").Ok());
    e.SetConfig(std::move(config));
    e.Recorder().SetEnabled(true);
    // State 1 makes the button visible at first, so the hidden button and the stored 0 below
    // result from the press.
    e.Prefs().SetInt("othersState", 1);
    e.Scenes().Register(kMainSceneName, BuildSceneMain);
    e.Scenes().Register("Scene_DetectorMain",
                        [](SceneBuild& b) { b.Create("Scene_DetectorMain").Add<CountingDetector>(); });
    e.Scenes().LoadNow(kMainSceneName);
    JavaBridge::Of(e).Opener().SetShowsPages(false);  // no browser from a test
    t.Frames(3);
    SceneObject* button = e.Find("Button_Other");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->ActiveInHierarchy());
    auto* detector = e.Find("Scene_DetectorMain")->Get<CountingDetector>();
    // Switched on first, so that isOn being false later proves the press switched it off.
    detector->TurnOn();
    t.Seconds(2.5);  // the helper plugin starts two seconds in
    // Drains the calls recorded during start-up, so the single call counted below comes from the
    // press.
    test::TakeEvents(e, "bridge");

    button->Get<ButtonOther>()->Button_Click();
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(e.Prefs().GetInt("othersState", -1), 0);
    EXPECT_EQ(detector->turnOffs, 1);
    EXPECT_FALSE(detector->isOn);
    auto calls = test::TakeEvents(e, "bridge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "CreateWebView");
    EXPECT_EQ(calls[0]["args"], (nlohmann::json{"You May Like", "https://example.org/games/appStore/ectometer"}));
}

}  // namespace
}  // namespace ecto
