#include "detectors/models/SceneDeviceSoviet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/base/Common.h"
#include "detectors/models/ItemSovietKnob.h"
#include "tests/support/SkinScene.h"
#include "tests/support/StateHash.h"

namespace ecto {
namespace {

constexpr const char* kPower = "Trigger_ButtonClick_OnOff";

class SceneDeviceSovietTest : public ::testing::Test {
protected:
    test::SkinScene s{{.skin = "DetectorSoviet"}};
    SceneDeviceSoviet& m = s.Controller<SceneDeviceSoviet>();

    float Needle() const { return m.Cocos2dArrowRotation(); }
    ItemSovietDiod& Lamp(int i) { return *m.arrayItemDiods[static_cast<size_t>(i)]; }
    // Switched on and past the 2.2 s start-up show.
    void GoLive() {
        s.Press(kPower);
        s.Seconds(2.3);
        ASSERT_FALSE(m._startAnimationPlaying);
    }
    // Moves the slider as a touch would, which raises its change.
    void Slide(float value) { m.StateSlider->SetValue(value); }
    void WallClock(double seconds) { s.e.GetClock().ShiftWall(seconds); }
    int Plays(std::string_view name) { return test::Plays(s.TakeEvents("sound"), name); }
};

TEST_F(SceneDeviceSovietTest, IsOffAfterTheHandOverWithTheNeedleAtRest) {
    EXPECT_FALSE(m.isOn);
    EXPECT_TRUE(m._startAnimation);
    EXPECT_TRUE(m._updateOn);
    EXPECT_EQ(m._mode, 1);
    EXPECT_NEAR(Needle(), -120, 1e-3);
    EXPECT_FLOAT_EQ(m.StateSlider->Value(), 1);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(Lamp(i).alphaValue, 0);
}

TEST_F(SceneDeviceSovietTest, TheAngleConventionClampsAndTurnsTheNeedleClockwise) {
    m.Cocos2dArrowRotation(60);
    EXPECT_NEAR(m.Arrow->transform.Rotation(), 300, 1e-3) << "clockwise is a negative engine angle";
    EXPECT_NEAR(Needle(), 60, 1e-3);
    m.Cocos2dArrowRotation(200);
    EXPECT_FLOAT_EQ(m._realAngle, 120);
    m.Cocos2dArrowRotation(-500);
    EXPECT_FLOAT_EQ(m._realAngle, -120);
    EXPECT_NEAR(Needle(), -120, 1e-3);
    EXPECT_FLOAT_EQ(SceneDeviceSoviet::AngleOf(0), -120);
    EXPECT_NEAR(SceneDeviceSoviet::AngleOf(100), 125, 1e-4) << "full scale is reached near 98";
}

// The first show after launch: the lamps flash in a wave while the needle rests and nothing
// beeps; the needle rises from 1.8 s to the first reading (0..39) and the meter is live at 2.2 s.
TEST_F(SceneDeviceSovietTest, TheFirstSwitchOnShowsTheWaveThenSwingsToAReadingUnder40) {
    s.Press(kPower);
    std::vector<nlohmann::json> sounds = s.TakeEvents("sound");
    EXPECT_EQ(test::Plays(sounds, "emf_bg_sound"), 1);
    EXPECT_EQ(test::Plays(sounds, "emf_on_sound"), 1);
    EXPECT_FLOAT_EQ(m.Button_On->Image_Active->Alpha(), 1);
    s.Frames(1);
    EXPECT_TRUE(m._startAnimationPlaying);
    const float first = m._currentPercent;
    EXPECT_EQ(first, std::floor(first));
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 39);

    s.Seconds(0.05);
    EXPECT_GT(Lamp(0).alphaValue, 0.5f) << "lamp 0 flashes at once";
    EXPECT_FLOAT_EQ(Lamp(8).alphaValue, 0) << "lamp 8 waits 0.8 s";
    s.Seconds(0.8);
    EXPECT_GT(Lamp(8).alphaValue, 0.5f);
    s.Seconds(0.9);  // 1.75 s: the wave is over, the needle still rests
    for (int i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(Lamp(i).alphaValue, 0) << "lamp " << i;
        EXPECT_FALSE(Lamp(i).isOn) << "lamp " << i;
    }
    EXPECT_NEAR(Needle(), -120, 1e-3);
    s.Seconds(0.42);  // 2.17 s: the swing has landed on the reading's angle
    EXPECT_NEAR(Needle(), SceneDeviceSoviet::AngleOf(first), 0.05);
    EXPECT_TRUE(m._startAnimationPlaying);
    EXPECT_EQ(Plays("soviet_beep_1"), 0) << "no beep during the show";
    s.Seconds(0.1);
    EXPECT_FALSE(m._startAnimationPlaying);
    s.Seconds(1.5);
    EXPECT_GE(Plays("soviet_beep_1"), 1) << "the live meter beeps in its mode's voice";
}

struct ResumeCase {
    const char* name;
    double secondsOff;
    float low, high;  // where the first reading after switching on again must lie
};

class SovietMemoryTest : public SceneDeviceSovietTest, public ::testing::WithParamInterface<ResumeCase> {};

// Each mode remembers its reading for 20 whole seconds: within them it resumes near it (-15..+14).
TEST_P(SovietMemoryTest, SwitchedOffAt60AndOnAgain) {
    GoLive();
    m._currentPercent = 60;
    s.Press(kPower);  // off, in the same frame: the mode's stamp holds 60
    EXPECT_FLOAT_EQ(m._percent[1], 60);
    WallClock(GetParam().secondsOff);
    s.Frames(1);
    s.Press(kPower);
    s.Frames(1);
    EXPECT_GE(m._currentPercent, GetParam().low);
    EXPECT_LE(m._currentPercent, GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Soviet, SovietMemoryTest,
                         ::testing::Values(ResumeCase{"TenSecondsLater", 10, 45, 74},
                                           ResumeCase{"TwentySecondsLater", 20, 45, 74},
                                           ResumeCase{"TwentyOneSecondsLater", 21, 0, 39},
                                           ResumeCase{"TwentyFiveSecondsLater", 25, 0, 39}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDeviceSovietTest, TheReadingIsHeldAt100AndJumpsOffTheBottomStop) {
    GoLive();
    m._currentPercent = 150;
    s.Frames(1);
    EXPECT_FLOAT_EQ(m._currentPercent, 100);
    EXPECT_FLOAT_EQ(m._realAngle, 120);
    s.Frames(1);  // the lamp rule runs before the reading moves: the next frame lights nine
    EXPECT_EQ(m._onBulbs, 9);

    for (int i = 0; i < 20; ++i) {
        m._currentPercent = -5;
        m._arrowRotation = 0;
        s.Frames(1);
        EXPECT_GE(m._currentPercent, 1);
        EXPECT_LE(m._currentPercent, 2.5f);
    }
}

TEST_F(SceneDeviceSovietTest, TheDriveNeverLeavesItsRangeWhenItMovesTheReading) {
    GoLive();
    for (float drive : {3.0f, -2.0f, -0.9f}) {
        m._currentPercent = 50;
        m._arrowRotation = drive;
        m._accelerationMultiplier = 1;
        s.Frames(1);
        const float clamped = drive > 1.5f ? 1.5f : (drive <= -0.9f ? -0.9f : drive);
        EXPECT_NEAR(m._currentPercent, 50 + clamped, 1.0f + 1e-4f) << drive << ": the noise is at most 1";
    }
}

struct LampCase {
    float r;
    int held, expected;
};

TEST(SovietLampRuleTest, CountsLampsByTheNeedlesTravel) {
    const LampCase cases[] = {{0, 4, 4},     {-2, 3, 3},      {0.5f, 0, 1}, {5, 7, 1},      {5.5f, 0, 1},
                              {29.9f, 0, 1}, {30, 0, 2},      {60, 0, 3},   {209.9f, 0, 7}, {210, 0, 8},
                              {235, 0, 8},   {235.01f, 0, 9}, {240, 0, 9}};
    for (const LampCase& c : cases)
        EXPECT_EQ(SceneDeviceSoviet::LampCount(c.r, c.held), c.expected) << "r = " << c.r << ", held " << c.held;
}

TEST(SovietLampRuleTest, TheKnobsAngleSetsTheBeepInterval) {
    const struct {
        float z, delay;
    } cases[] = {{0, 0.2f}, {125, 0.6f}, {250, 1.0f}, {251, 1.0f}, {300, 1.0f}, {300.5f, 0.2f}, {359, 0.2f}};
    for (const auto& c : cases) EXPECT_NEAR(SceneDeviceSoviet::BeepDelayFor(c.z), c.delay, 1e-5f) << "z = " << c.z;
}

// The lamps follow the needle live: nine lamps at full scale, and a turn of the knob sets the pace.
TEST_F(SceneDeviceSovietTest, TheKnobSetsThePaceOfTheLiveBeeps) {
    GoLive();
    auto& knob = *m.FakeRotator->Get<ItemSovietKnob>();
    knob.SetAngle(0);
    s.TakeEvents();
    s.Seconds(3);
    const int fast = Plays("soviet_beep_1");
    knob.SetAngle(400);  // past the stop
    EXPECT_FLOAT_EQ(knob.Angle(), 250);
    s.Seconds(3);
    const int slow = Plays("soviet_beep_1");
    EXPECT_GE(fast, 14);
    EXPECT_LE(slow, 3);
    EXPECT_NEAR(m._beepDelay, 1.0f, 1e-5f);
}

TEST_F(SceneDeviceSovietTest, AModeChangeWhileOffOnlySwitchesStampsAndClicks) {
    WallClock(100);
    Slide(2);
    EXPECT_EQ(m._mode, 2);
    EXPECT_EQ(Plays("sovietswitch1"), 1);
    EXPECT_GT(m._time[1], 0) << "the mode left is stamped";
    EXPECT_TRUE(m._startAnimation);
    EXPECT_FALSE(m._startAnimationPlaying);
    s.Seconds(1);
    EXPECT_NEAR(Needle(), -120, 1e-3);
}

TEST_F(SceneDeviceSovietTest, TheSameModeAgainClicksAndRefreshesItsStampOnly) {
    GoLive();
    s.TakeEvents();
    const float reading = m._currentPercent;
    m.Trigger_SliderChange();  // the slider still on mode 1
    EXPECT_EQ(Plays("sovietswitch2"), 1);
    EXPECT_FLOAT_EQ(m._percent[1], reading);
    EXPECT_EQ(m._time[1], Common::TimeCurrent(s.e.GetClock()));
    EXPECT_FALSE(m._startAnimationPlaying) << "no show for the same mode";
}

// High on the scale the needle drops in two stages; the lamps fade and the wave starts at once.
TEST_F(SceneDeviceSovietTest, AModeChangeAt100DegreesDropsInTwoStages) {
    GoLive();
    m._currentPercent = (100 + 120) / 2.45f;
    s.Frames(2);
    m._currentPercent = (100 + 120) / 2.45f;
    m.Cocos2dArrowRotation(100);
    ASSERT_GE(m._onBulbs, 7);
    Slide(0);
    EXPECT_EQ(m._mode, 0);
    EXPECT_EQ(m._onBulbs, 0);
    EXPECT_TRUE(m._startAnimationPlaying);
    EXPECT_FALSE(Lamp(3).isOn) << "the lit lamps fade out";
    s.Frames(8);  // 100 degrees at 0.15 s per 120: 0.125 s, landing on the 8th frame
    EXPECT_NEAR(Needle(), 0, 1e-3);
    s.Frames(10);  // then 0.15 s more, starting on the next frame
    EXPECT_NEAR(Needle(), -120, 1e-3);
}

// Lower down it drops straight to rest; the show's swing then starts from where it stood.
TEST_F(SceneDeviceSovietTest, AModeChangeAt60DegreesSwingsUpFromWhereItStood) {
    GoLive();
    m.Cocos2dArrowRotation(60);
    m._currentPercent = 180 / 2.45f;
    Slide(2);
    s.Frames(1);
    const float reading = m._currentPercent;
    s.Seconds(0.26);
    EXPECT_NEAR(Needle(), -120, 0.5);
    s.Seconds(1.75 - 0.26 - 1.0 / 60);
    EXPECT_NEAR(Needle(), -120, 0.5) << "the drop holds until the swing";
    s.Seconds(0.07);
    EXPECT_GE(Needle(), 60) << "at 1.8 s the swing starts from where the needle stood";
    s.Seconds(0.34);  // 2.16 s: the swing has landed, 2.45 degrees per unit above 60
    EXPECT_NEAR(Needle(), std::min(60 + reading * 2.45f, 120.0f), 0.01);
    s.Seconds(0.05);
    EXPECT_FALSE(m._startAnimationPlaying);
    EXPECT_NEAR(Needle(), SceneDeviceSoviet::AngleOf(m._currentPercent), 0.01) << "live, at the new reading";
}

TEST_F(SceneDeviceSovietTest, SwitchingOffAsksForTheAdThenSwingsHomeAndDarkens) {
    GoLive();
    s.Seconds(2);
    s.TakeEvents();
    s.Press(kPower);
    std::vector<nlohmann::json> events = test::EventsOfType(s.TakeEvents(), "ads");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("placement", ""), "StaticInterstitial");
    EXPECT_FALSE(m.isOn);
    EXPECT_FALSE(m.auraOn);
    s.Seconds(0.3);
    EXPECT_NEAR(Needle(), -120, 0.01);
    EXPECT_NEAR(m.ArrowAura->transform.Rotation(), 0, 0.01);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(Lamp(i).alphaValue, 0) << "lamp " << i;
    EXPECT_FLOAT_EQ(m.Button_On->Image_Passive->Alpha(), 1);
    s.Seconds(2);
    EXPECT_EQ(Plays("soviet_beep_1"), 0);
}

// The mend: the lamp count goes back to 0 with the lamps, so after a switch-off and on the
// lamps of the new reading light on the first live frame.
TEST_F(SceneDeviceSovietTest, AfterSwitchingOffAndOnTheLampsLightAtOnce) {
    GoLive();
    s.Frames(2);
    ASSERT_GE(m._onBulbs, 1);
    s.Press(kPower);
    EXPECT_EQ(m._onBulbs, 0);
    s.Frames(1);
    s.Press(kPower);
    s.Seconds(2.3);
    EXPECT_EQ(m._onBulbs, SceneDeviceSoviet::LampCount(m._realAngle + 120, 0));
    EXPECT_TRUE(Lamp(0).isOn);
}

// Switching off during the show ends it: no lamp flashes afterwards, the needle stays at rest.
TEST_F(SceneDeviceSovietTest, SwitchingOffDuringTheShowEndsIt) {
    s.Press(kPower);
    s.Seconds(0.5);
    s.Press(kPower);
    for (int f = 0; f < 150; ++f) {
        s.Frames(1);
        if (f <= 15) continue;  // the fades of the switch-off itself
        for (int i = 0; i < 9; ++i) {
            ASSERT_FLOAT_EQ(Lamp(i).alphaValue, 0) << "lamp " << i << ", frame " << f;
        }
    }
    EXPECT_NEAR(Needle(), -120, 0.01) << "the pending swing never ran";
    s.Press(kPower);
    s.Seconds(1.0);
    EXPECT_TRUE(m._startAnimationPlaying) << "a new show is not cut short by the old one's timer";
    s.Seconds(1.25);
    EXPECT_FALSE(m._startAnimationPlaying);
}

struct RequestCase {
    const char* handler;
    const char* request;
};

TEST_F(SceneDeviceSovietTest, TheFooterButtonsSwitchOffThenRequestEvenWhenOff) {
    std::vector<std::string> requests;
    m.callBackSkin.Subscribe(this, [&](std::string r) { requests.push_back(std::move(r)); });
    const RequestCase cases[] = {{"Trigger_ClickButton_Shop", "GoToShop"},
                                 {"Trigger_ClickButton_Share", "Share"},
                                 {"Trigger_ClickButton_Rate", "Rate"}};
    for (const RequestCase& c : cases) {
        s.Press(c.handler);
        EXPECT_EQ(Plays("emf_off_sound"), 1) << c.handler << " plays the switch-off sound while off";
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back(), c.request);
    }
    GoLive();
    s.TakeEvents();
    s.Press("Trigger_ClickButton_Share");
    EXPECT_FALSE(m.isOn);
    EXPECT_TRUE(m._startAnimation);
    EXPECT_TRUE(test::EventsOfType(s.TakeEvents(), "ads").empty()) << "no advertisement from these";
}

// The phone's motion counts here too: moving it between two frames doubles the needle's gain.
TEST_F(SceneDeviceSovietTest, AMovingPhoneDrivesTheNeedleHarder) {
    GoLive();
    s.Frames(2);
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.2f) << "lying still";
    s.e.GetInput().SetAcceleration({0, 0, -0.6f});
    s.Frames(1);
    EXPECT_FLOAT_EQ(m._currentRotation, -0.6f);
    EXPECT_FLOAT_EQ(m._prevRotaiton, -1);
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.5f);
    s.Frames(1);
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.2f);
}

TEST_F(SceneDeviceSovietTest, TheAuraNeedleTremblesLeftOfCentreAndSwingsRightOfIt) {
    GoLive();
    for (int i = 0; i < 30; ++i) {
        m._currentPercent = 20;  // left half
        s.Frames(1);
        const float z = m.ArrowAura->transform.Rotation();
        EXPECT_LE(std::min(z, 360 - z), 1.5f + 1e-3f);
    }
    m._aura = 1;
    for (int i = 0; i < 5; ++i) {
        m._currentPercent = 100;
        m._arrowRotation = 0;
        s.Frames(1);
    }
    EXPECT_NEAR(m.ArrowAura->transform.Rotation(), 130, 1e-3) << "2.5 times 120 degrees, held at 130";
}

// A fixed seed and script give one run: the pinned hash changes with the dynamics, the order of
// the draws or the frame order.
TEST_F(SceneDeviceSovietTest, ASeededRunIsRepeatable) {
    test::StateHash h;
    s.Press(kPower);
    for (int f = 0; f < 60 * 8; ++f) {
        if (f == 300) Slide(2);
        s.e.GetInput().SetAcceleration({0, 0, (f / 20) % 2 ? -0.7f : -1.0f});
        s.Frames(1);
        h.Mix(m._currentPercent, 1e3f);
        h.Mix(m.ArrowAura->transform.Rotation(), 1e2f);
        h.Mix(static_cast<int64_t>(m._onBulbs));
    }
    EXPECT_EQ(h.Value(), 0x52eaccb687a9f45aull) << h;
}

}  // namespace
}  // namespace ecto
