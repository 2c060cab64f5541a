#include "detectors/models/SceneDeviceSoviet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/base/Common.h"
#include "detectors/models/ItemSovietKnob.h"
#include "platform/automation/ObjectLookup.h"
#include "platform/core/Button.h"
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
    double wallShift;   // the wall clock moved while off, no frame run
    double secondsRun;  // then frames run for this long
    float low, high;    // where the first reading after switching on again must lie
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class SovietMemoryTest : public SceneDeviceSovietTest, public ::testing::WithParamInterface<ResumeCase> {};

// Each mode remembers its reading for 20 whole seconds: within them it resumes near it (-15..+14).
// A wall clock moved back while off does not stretch the memory.
TEST_P(SovietMemoryTest, SwitchedOffAt60AndOnAgain) {
    GoLive();
    m._currentPercent = 60;
    s.Press(kPower);  // off, in the same frame: the mode's stamp holds 60
    EXPECT_FLOAT_EQ(m._percent[1], 60);
    EXPECT_EQ(m._time[1], Common::TimeCurrent(s.e.GetClock())) << "the stamp stays whole UTC seconds";
    WallClock(GetParam().wallShift);
    s.Seconds(GetParam().secondsRun);
    s.Frames(1);
    s.Press(kPower);
    s.Frames(1);
    EXPECT_GE(m._currentPercent, GetParam().low);
    EXPECT_LE(m._currentPercent, GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Soviet, SovietMemoryTest,
                         ::testing::Values(ResumeCase{"TenSecondsLater", 10, 0, 45, 74},
                                           ResumeCase{"TwentySecondsLater", 20, 0, 45, 74},
                                           ResumeCase{"TwentyOneSecondsLater", 21, 0, 0, 39},
                                           ResumeCase{"TwentyFiveSecondsLater", 25, 0, 0, 39},
                                           ResumeCase{"TenSecondsRunLater", 0, 10, 45, 74},
                                           ResumeCase{"ClockBackAMinuteThenTwentyFiveSecondsRun", -60, 25, 0, 39},
                                           ResumeCase{"ClockBackAMinuteThenTenSecondsRun", -60, 10, 45, 74}),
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

// After the drop (or the way home) the needle moves smoothly: the show's swing rises from where
// the needle stands to the new reading, which the live update takes over without a jump. A mode
// change high on the dial and a switch-on before the needle got home once made it leap
// (+180 degrees at 1.8 s, -179 at 2.2 s; or frozen mid-dial, then a leap).
struct SmoothCase {
    const char* name;
    bool modeChange;  // else off and on again two frames later
};

void PrintTo(const SmoothCase& c, std::ostream* os) { *os << c.name; }

class SovietSmoothNeedleTest : public SceneDeviceSovietTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(SovietSmoothNeedleTest, NeverMovesMoreThan30DegreesAFrameThroughTheShow) {
    GoLive();
    m._currentPercent = 180 / 2.45f;
    s.Frames(1);
    m._currentPercent = 180 / 2.45f;
    m.Cocos2dArrowRotation(60);
    if (GetParam().modeChange) {
        Slide(2);
    } else {
        s.Press(kPower);
        s.Frames(2);
        ASSERT_GT(Needle(), -100) << "on again before the needle got home";
        s.Press(kPower);
    }
    s.Seconds(0.3);  // the drop, or the way home, is over
    EXPECT_NEAR(Needle(), -120, 0.5);
    float before = Needle(), highest = before;
    for (int f = 0; f < 150; ++f) {  // 2.5 s: the swing at 1.8 s and the first live second
        s.Frames(1);
        ASSERT_LE(std::abs(Needle() - before), 30) << "frame " << f;
        before = Needle();
        highest = std::max(highest, before);
        if (f == 112) {  // 2.18 s after the show began: the swing has landed on the reading
            ASSERT_TRUE(m._startAnimationPlaying);
            EXPECT_NEAR(Needle(), SceneDeviceSoviet::AngleOf(m._currentPercent), 0.01);
        }
    }
    EXPECT_FALSE(m._startAnimationPlaying);
    EXPECT_GT(highest, -100) << "the swing did rise";
}

INSTANTIATE_TEST_SUITE_P(Soviet, SovietSmoothNeedleTest,
                         ::testing::Values(SmoothCase{"ModeChangeAt60Degrees", true},
                                           SmoothCase{"OffAndOnBeforeTheNeedleGotHome", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A finger on the power toggle darkens the picture that shows, whether the meter is off or on.
TEST_F(SceneDeviceSovietTest, ThePowerToggleDarkensUnderTheFingerOffAndOn) {
    Button& power = s.Component<Button>("Button_On");
    const Vec2 at = s.e.GetScreen().WorldToScreen(*ObjectLookup(s.e).TouchPoint(power.Object()));
    for (bool on : {false, true}) {
        ASSERT_EQ(m.isOn, on);
        Image& shown = on ? *m.Button_On->Image_Active : *m.Button_On->Image_Passive;
        ASSERT_FLOAT_EQ(shown.Alpha(), 1);
        s.e.Ui().Queue({PointerInput::Type::Down, 0, at});
        s.Frames(1);
        EXPECT_EQ(shown.tint, power.pressedTint) << (on ? "on" : "off");
        s.e.Ui().Queue({PointerInput::Type::Up, 0, at});
        s.Frames(1);
        EXPECT_EQ(shown.tint, Color{}) << (on ? "on" : "off");
    }
    EXPECT_FALSE(m.isOn) << "two presses: on and off again";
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
    EXPECT_EQ(h.Value(), 0x16e4b2aa3c5d20ddull) << h;  // the swing after the mode change rises from rest
}

}  // namespace
}  // namespace ecto
