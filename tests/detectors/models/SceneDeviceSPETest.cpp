#include "detectors/models/SceneDeviceSPE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/detectors/SpeTestScene.h"

namespace ecto {
namespace {

using S = SceneDeviceSPE;

class SpeTest : public ::testing::Test {
protected:
    test::SpeTestScene s;
    // Bound to the scanner inside the scene, so it must not be used after a test unloads that
    // scene.
    SceneDeviceSPE& m = *s.scanner;

    bool Lit(const char* lamp) { return s.Object(lamp).Get<ItemBulb>()->GO_On->ActiveSelf(); }
    float DotOpacity() { return m.Item_Dot->Image_DotMain->Alpha(); }
    float Knob() { return m._spriteModeSwitch->transform.AnchoredPosition().x; }
    // The swipe area's centre in window pixels, and a swipe of dx pixels across it.
    void SwipeBy(float dx) { s.Swipe({240, 300}, {240 + dx, 300}); }
    // The scanner's own draws of a live frame: the reading's noise, then the kick number.
    Random Probe() { return s.e.GetRandom(); }
};

TEST_F(SpeTest, HandedTheCameraItIsOffWithTheWingsClosedAndEverythingDark) {
    EXPECT_FALSE(S::SharedOf(s.e).isOnStatic);
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 0);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 1);
    EXPECT_FLOAT_EQ(s.RightWing(), 0);
    for (const char* lamp :
         {"_spriteModeRed", "_spriteModeBlue", "_spriteModeYellow", "_spriteWingsDiode1", "_spriteWingsDiode2"})
        EXPECT_FALSE(Lit(lamp)) << lamp;
    EXPECT_FALSE(m.Item_Dot->isOn);
    EXPECT_EQ(DotOpacity(), 0);
    EXPECT_EQ(s.e.Find("GO_Camera"), nullptr) << "its own camera is gone";
    EXPECT_EQ(m.Canvas_Buttons->renderCamera, s.mainCamera);
}

TEST_F(SpeTest, SwitchingOnPlaysTheShowThreeDotFlashesWithBeepsThenGoesLiveAtThreeAndAHalfSeconds) {
    s.Press("Trigger_ButtonClick_OnOff");
    auto events = s.TakeEvents();
    EXPECT_EQ(test::SpeTestScene::Plays(events, "background_SPE"), 1);
    EXPECT_TRUE(S::SharedOf(s.e).isOnStatic);
    EXPECT_TRUE(S::SharedOf(s.e)._startAnimation);
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 2);
    EXPECT_TRUE(Lit("_spriteModeRed"));
    EXPECT_TRUE(Lit("_spriteModeBlue"));
    EXPECT_FALSE(Lit("_spriteModeYellow"));
    EXPECT_TRUE(Lit("_spriteWingsDiode2"));

    std::vector<double> beeps;
    double live = -1;
    const double start = s.t.Now();
    while (s.t.Now() < start + 3.6) {
        s.t.Frames(1);
        for (int i = test::SpeTestScene::Plays(s.TakeEvents(), "spe_beep_1"); i > 0; --i)
            beeps.push_back(s.t.Now() - start);
        if (live < 0 && m._updateOn) live = s.t.Now() - start;
    }
    ASSERT_EQ(beeps.size(), 4u) << "three flashes, then the first tracer step";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(beeps[i], 0.5 + i, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(live, 3.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(beeps[3], live, 1e-9);
    EXPECT_FLOAT_EQ(s.RightWing(), 17);
    EXPECT_TRUE(m.Item_Dot->isOn);
    EXPECT_FALSE(S::SharedOf(s.e)._startAnimation);
}

TEST_F(SpeTest, TheFirstLiveFrameAfterLaunchMovesTheReadingFromZeroIntoRange) {
    ASSERT_EQ(m._percent, 0);
    s.GoLive();
    s.t.Frames(1);
    EXPECT_GE(m._percent, 1);
    EXPECT_LE(m._percent, 99);
    EXPECT_FALSE(m._ghostNear || m._ghostDetected || m._active);
    EXPECT_NEAR(S::SharedOf(s.e)._diodeDelayTime, (1 - m._percent / 100) * 0.4f + 0.1f, 1e-6f);
}

// The ghost rules as a state machine, in both wing modes: each row is one reading handed to
// the rules after the ones before it, with the state and opening it leads to.
struct GhostStep {
    // The flags, gravity and multiplier are the values expected straight after the reading is
    // applied. The seconds are the length of the turn, or just the time to wait when the angle is
    // 0.
    float reading;
    bool near, detected, active;
    float angle;  // where the wings end up (0: the rules left them alone)
    float seconds;
    float gravity, multiplier;
};

void RunGhostSteps(test::SpeTestScene& s, SceneDeviceSPE& m, int wm, const std::vector<GhostStep>& steps) {
    S::SharedOf(s.e)._wingsMode = wm;
    float wings = s.RightWing();
    for (const GhostStep& st : steps) {
        SCOPED_TRACE("reading " + std::to_string(st.reading) + ", wing mode " + std::to_string(wm));
        m.ApplyGhostRules(st.reading);
        EXPECT_EQ(m._ghostNear, st.near);
        EXPECT_EQ(m._ghostDetected, st.detected);
        EXPECT_EQ(m._active, st.active);
        EXPECT_FLOAT_EQ(m._gravity, st.gravity);
        EXPECT_FLOAT_EQ(m._multiplier, st.multiplier);
        const float from = s.RightWing();
        if (st.angle != 0) wings = st.angle;
        s.t.Seconds(st.seconds / 2);
        if (st.angle != 0) {
            EXPECT_NEAR(s.RightWing(), (from + wings) / 2,
                        std::abs(wings - from) / 60 / st.seconds + 0.01f);  // within a frame
        }
        s.t.Seconds(st.seconds / 2 + 1.0 / 60);
        EXPECT_NEAR(s.RightWing(), wings, 1e-3f);
    }
}

// Wing mode 2 divides the full angles 60, 90 and 35 by two, giving 30, 45 and 17.5. A reading of
// 70 keeps the detection that 80 began, and only 64 drops it back to near. Rows that merely hold a
// state move no wings but may still change gravity and multiplier, as 62 does after 64.
TEST_F(SpeTest, GhostRulesOpenNarrowWingsHalfAsFarWithHysteresis) {
    RunGhostSteps(s, m, 2,
                  {{55, true, false, false, 30, 0.5f, 0.07f, 0.0035f},
                   {80, false, true, true, 45, 0.5f, 0.08f, 0.0035f},
                   {70, false, true, true, 0, 0.5f, 0.04f, 0.005f},
                   {64, true, false, false, 30, 0.5f, 0.07f, 0.0035f},
                   {62, true, false, false, 0, 0.5f, 0.075f, 0.003f},
                   {45, false, false, false, 17.5f, 0.2f, 0.04f, 0.005f},
                   {30, false, false, false, 0, 0.5f, 0.04f, 0.005f}});
}

// Wing mode 1 divides by one, so the angles stay whole. The first row also shows that a high
// reading leads straight to detection without passing through near.
TEST_F(SpeTest, GhostRulesOpenWideWingsAtFullSize) {
    RunGhostSteps(s, m, 1,
                  {{80, false, true, true, 90, 0.5f, 0.08f, 0.0035f},
                   {64, true, false, false, 60, 0.5f, 0.07f, 0.0035f},
                   {45, false, false, false, 35, 0.2f, 0.04f, 0.005f}});
}

TEST_F(SpeTest, WingButtonOneOpensToSixtyWhileAGhostIsNearAndButtonTwoIsRefused) {
    s.GoLive();
    m._percent = 55;
    s.t.Frames(1);        // a live frame at 55: a ghost is near
    m._updateOn = false;  // hold the reading there
    ASSERT_TRUE(m._ghostNear);
    s.Press("Trigger_ButtonClick_Wings2");
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 2);
    s.Press("Trigger_ButtonClick_Wings1");
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 1);
    EXPECT_TRUE(Lit("_spriteWingsDiode1"));
    EXPECT_FALSE(Lit("_spriteWingsDiode2"));
    s.t.Seconds(0.6);
    EXPECT_NEAR(s.RightWing(), 60, 1e-3f) << "a button's angle is not divided by the wing mode";

    m.ApplyGhostRules(80);  // detected
    s.Press("Trigger_ButtonClick_Wings1");
    s.Press("Trigger_ButtonClick_Wings2");
    s.t.Seconds(0.6);
    EXPECT_NEAR(s.RightWing(), 90, 1e-3f);
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 1);
}

TEST_F(SpeTest, WingButtonsDoNothingWhileOffOrDuringTheShow) {
    s.Press("Trigger_ButtonClick_Wings1");
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 0);
    s.Press("Trigger_ButtonClick_OnOff");
    s.t.Seconds(1);
    s.Press("Trigger_ButtonClick_Wings1");
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 2);
    EXPECT_FALSE(Lit("_spriteWingsDiode1"));
}

TEST_F(SpeTest, ASwipeMustBeLongerThanSeventyPixelsAndGoTowardsTheOtherMode) {
    s.GoLive();
    SwipeBy(70);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 1) << "exactly 70 pixels is not a swipe";
    SwipeBy(-90);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 1) << "a left swipe in mode 1 does nothing";
    S::SharedOf(s.e)._greenLightCounter = 4;
    SwipeBy(71);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 0);
    EXPECT_EQ(S::SharedOf(s.e)._greenLightCounter, 0) << "the tracer starts its new path";
    EXPECT_TRUE(Lit("_spriteModeYellow"));
    EXPECT_FALSE(Lit("_spriteModeBlue"));
    EXPECT_TRUE(Lit("_spriteModeRed"));
    s.t.Seconds(0.1);
    EXPECT_NEAR(Knob(), -56, 1e-3f);
    SwipeBy(200);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 0) << "a right swipe in mode 0 does nothing";
    SwipeBy(-71);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 1);
    s.t.Seconds(0.1);
    EXPECT_NEAR(Knob(), 56, 1e-3f);
}

TEST_F(SpeTest, APressCancelledByTheWindowLosingFocusIsNoSwipe) {
    // The window backend releases a cancelled press far off the window, here far to the left.
    S::SharedOf(s.e)._mode = 0;
    s.e.Ui().Queue({PointerInput::Type::Down, 0, {240, 300}});
    s.t.Frames(1);
    s.e.Ui().Queue({PointerInput::Type::Up, 0, {-1e6f, -1e6f}});
    s.t.Frames(1);
    EXPECT_FALSE(m._touch);
    EXPECT_EQ(S::SharedOf(s.e)._mode, 0);
}

TEST_F(SpeTest, AModeComesBackWithItsReadingWithinTwentySecondsAndAFreshOneLater) {
    S::SharedOf(s.e)._mode = 1;
    m._percent = 40;
    Random probe = Probe();
    SwipeBy(100);  // to mode 0, never left before: a fresh reading
    EXPECT_FLOAT_EQ(m._percent, probe.Range(1.0f, 50.0f));
    EXPECT_FLOAT_EQ(m._sum[1], 40);

    m._percent = 30;
    s.e.GetClock().ShiftWall(10);
    probe = Probe();
    SwipeBy(-100);  // back to mode 1 after 10 s: its 40, give or take 15 %
    const float v = probe.Range(-15.0f, 15.0f);
    EXPECT_FLOAT_EQ(m._percent, 40 + 40 * v / 100);
    EXPECT_GE(m._percent, 34);
    EXPECT_LE(m._percent, 46);

    s.e.GetClock().ShiftWall(21);
    probe = Probe();
    SwipeBy(100);  // mode 0 was left 21 s ago
    EXPECT_FLOAT_EQ(m._percent, probe.Range(1.0f, 50.0f));
    EXPECT_FALSE(Lit("_spriteModeYellow")) << "switched while off: the lamps stay dark";
}

// Switching off ends the start-up show at once: the dot stops flashing, the live phase never
// starts, and every wing LED goes dark and stays dark, however the presses fell on the blinks
// (once a blink timer that outlived the switch-off lit all twelve again).
struct PowerPresses {
    const char* name;
    std::vector<double> gaps;  // seconds before each press after the first; an even count ends off
};
void PrintTo(const PowerPresses& c, std::ostream* os) { *os << c.name; }

class SpePowerPresses : public SpeTest, public ::testing::WithParamInterface<PowerPresses> {
protected:
    float BrightestLed() {
        float brightest = 0;
        for (ItemWing* wing : {m.Item_Wings->ItemWing_Left.Get(), m.Item_Wings->ItemWing_Right.Get()})
            for (auto& led : wing->arrayDiods)
                brightest = std::max({brightest, led->SR_DiodGlow->Alpha(), led->SR_DiodActive->Alpha()});
        return brightest;
    }
};

TEST_P(SpePowerPresses, EveryWingLedIsDarkFromTheLastSwitchOff) {
    s.Press("Trigger_ButtonClick_OnOff");
    for (double gap : GetParam().gaps) {
        s.t.Seconds(gap);
        s.Press("Trigger_ButtonClick_OnOff");
    }
    ASSERT_FALSE(S::SharedOf(s.e).isOnStatic);
    EXPECT_EQ(DotOpacity(), 0);
    s.TakeEvents();
    const double off = s.t.Now();
    while (s.t.Now() < off + 6) {
        s.t.Frames(1);
        ASSERT_EQ(BrightestLed(), 0) << s.t.Now() - off << " s after the switch-off";
        ASSERT_EQ(DotOpacity(), 0);
    }
    EXPECT_FALSE(m._updateOn);
    EXPECT_FALSE(S::SharedOf(s.e)._startAnimation);
    EXPECT_EQ(test::SpeTestScene::Plays(s.TakeEvents(), "spe_beep_1"), 0) << "nothing beeps once off";
    EXPECT_FLOAT_EQ(s.RightWing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Spe, SpePowerPresses,
                         ::testing::Values(PowerPresses{"OffDuringTheFirstBlink", {0.3}},
                                           PowerPresses{"OffAtTheSecondBlinksPeak", {1.5}},
                                           PowerPresses{"OffJustBeforeTheThirdBlink", {2.0}},
                                           PowerPresses{"OnOffOnOffWithinTheShow", {0.4, 0.3, 0.5}},
                                           PowerPresses{"OnOffOnOffAFrameApart", {1.0 / 60, 1.0 / 60, 1.0 / 60}},
                                           PowerPresses{"OnOffOnOffAcrossTheBlinks", {0.9, 0.2, 1.3}},
                                           PowerPresses{"OffWhileLive", {4.5}},
                                           PowerPresses{"OffLiveThenOnAndOffInTheShow", {4.5, 0.1, 0.6}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tracer starts at its scan mode's first point after every switch-on, so from wherever it
// stood at the switch-off it never steps out onto the bezel (radius 196 around the centre).
class SpeTracerAfterOffAndOn : public SpeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpeTracerAfterOffAndOn, StaysOnTheRadarFaceWhereverItWasSwitchedOff) {
    const int mode = GetParam();
    if (mode == 0) SwipeBy(120);
    ASSERT_EQ(S::SharedOf(s.e)._mode, mode);
    for (int steps = 0; steps < 7; ++steps) {
        s.GoLive();
        for (int i = 0; i < steps; ++i) {  // on to the next tracer step
            const int c = S::SharedOf(s.e)._greenLightCounter;
            for (int f = 0; f < 200 && S::SharedOf(s.e)._greenLightCounter == c; ++f) s.t.Frames(1);
        }
        s.Press("Trigger_ButtonClick_OnOff");
        s.GoLive();
        for (int f = 0; f < 60 * 4; ++f) {
            s.t.Frames(1);
            for (int i = 0; i < ItemDot::kTracerLights; ++i) {
                const Vec2 at = m.Item_Dot->_arrayGreenLights[static_cast<size_t>(i)]->transform.AnchoredPosition();
                ASSERT_LE(std::hypot(at.x, at.y), 190) << "light " << i << " at (" << at.x << ", " << at.y
                                                       << "), switched off after " << steps << " steps";
            }
        }
        s.Press("Trigger_ButtonClick_OnOff");
    }
}

INSTANTIATE_TEST_SUITE_P(ScanModes, SpeTracerAfterOffAndOn, ::testing::Values(0, 1));

TEST_F(SpeTest, SwitchingOffWhileLiveLeavesEveryLedDarkAndTheRestingSpeed) {
    s.GoLive();
    S::SharedOf(s.e)._diodeDelayTime = 0.2f;
    for (int frame = 0; frame < 7; ++frame) {  // a switch-off at every point of a chase step
        s.t.Frames(frame);
        s.Press("Trigger_ButtonClick_OnOff");
        EXPECT_FLOAT_EQ(S::SharedOf(s.e)._diodeDelayTime, 0.5f);
        s.t.Seconds(0.5);
        for (ItemWing* wing : {m.Item_Wings->ItemWing_Left.Get(), m.Item_Wings->ItemWing_Right.Get()})
            for (auto& led : wing->arrayDiods) ASSERT_EQ(led->SR_DiodGlow->Alpha(), 0) << "after frame " << frame;
        EXPECT_FALSE(m.Item_Dot->isOn);
        EXPECT_FALSE(Lit("_spriteModeRed"));
        s.GoLive();
    }
}

// The radar's sweep turns clockwise, a turn in 3 s, while the scanner is on, and fades out and
// stops once it is off.
TEST_F(SpeTest, TheRadarSweepTurnsWhileOnAndFadesOutWhenOff) {
    SceneObject& sweep = s.Object("RadarSweep");
    const Image& image = *sweep.Get<Image>();
    EXPECT_EQ(image.Alpha(), 0);
    s.Press("Trigger_ButtonClick_OnOff");
    s.t.Seconds(1);
    EXPECT_FLOAT_EQ(image.Alpha(), 1);
    const float before = sweep.transform.Rotation();
    s.t.Seconds(0.5);
    EXPECT_NEAR(std::fmod(before - sweep.transform.Rotation() + 360, 360), 60, 0.5) << "60 degrees clockwise";
    s.Press("Trigger_ButtonClick_OnOff");
    s.t.Seconds(0.5);
    EXPECT_EQ(image.Alpha(), 0);
    const float stopped = sweep.transform.Rotation();
    s.t.Seconds(0.5);
    EXPECT_EQ(sweep.transform.Rotation(), stopped);
}

// Pairs the handler a test presses with the request string that callBackSkin must then deliver.
struct Request {
    const char* handler;
    const char* request;
};
class SpeRequest : public SpeTest, public ::testing::WithParamInterface<Request> {};

TEST_P(SpeRequest, SwitchesOffBeforeRaisingTheRequest) {
    s.GoLive();
    std::vector<std::string> seen;
    m.callBackSkin.Subscribe(static_cast<const void*>(this), [&](const std::string& r) {
        EXPECT_FALSE(S::SharedOf(s.e).isOnStatic) << "switched off first";
        seen.push_back(r);
    });
    s.Press(GetParam().handler);
    EXPECT_EQ(seen, std::vector<std::string>{GetParam().request});
    EXPECT_EQ(S::SharedOf(s.e)._wingsMode, 0);
}
INSTANTIATE_TEST_SUITE_P(Buttons, SpeRequest,
                         ::testing::Values(Request{"Trigger_ButtonClick_Shop", "GoToShop"},
                                           Request{"Trigger_ButtonClick_Rate", "Rate"},
                                           Request{"Trigger_ButtonClick_Share", "Share"}),
                         [](const auto& info) { return std::string(info.param.request); });

// Run under the sanitizers: nothing of the show may reach into the scene once it is gone (the
// controller alone deleted under its widgets is a row of DetectorLifetimeTest).
TEST_F(SpeTest, DestroyedDuringTheStartUpShowNothingTouchesItAgain) {
    s.Press("Trigger_ButtonClick_OnOff");
    s.t.Frames(2);
    s.e.Scenes().Unload(s.scene);
    // Two seconds cover the dot flashes due at 0.5 and 1.5 s, so a callback left behind would fire
    // within them.
    s.t.Frames(120);
    EXPECT_EQ(s.e.Find("Scene_DetectorSPE"), nullptr);
}

TEST_F(SpeTest, ClassWideStateOutlivesTheSceneAndBelongsToItsEngine) {
    s.GoLive();
    S::SharedOf(s.e)._greenLightCounter = 5;
    s.e.Scenes().Unload(s.scene);
    s.t.Frames(2);
    EXPECT_TRUE(S::SharedOf(s.e).isOnStatic) << "the scene went without switching off";
    EXPECT_EQ(S::SharedOf(s.e)._greenLightCounter, 5);
    // Another engine, beside this one or after it, starts from a fresh launch's values.
    test::TestEngine another;
    const S::Shared& fresh = S::SharedOf(another.engine);
    EXPECT_FALSE(fresh.isOnStatic);
    EXPECT_EQ(fresh._wingsMode, 0);
    EXPECT_EQ(fresh._greenLightCounter, 0);
    EXPECT_FLOAT_EQ(fresh._diodeDelayTime, 0.5f);
    EXPECT_TRUE(S::SharedOf(s.e).isOnStatic) << "and leaves this one's alone";
}

}  // namespace
}  // namespace ecto
