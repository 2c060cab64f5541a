/*
 * Runs the meter in a full test scene and checks its whole cycle: the start-up show, the live
 * update, the aura needle and switch-off. In a live frame a clamped impulse and random noise move
 * the reading, gravity and kicks change the impulse, and the band of the reading sets the lit
 * LEDs, the tuning and the beep interval. Many tests write the reading or the impulse directly,
 * run one frame and compare the result. Tuning is read live, so a test can change it in the middle
 * of a run. Sounds, ads and log lines are checked through the recorded events, which TakeEvents
 * hands over and clears.
 */
#include "detectors/core/SceneDeviceMainNewNew.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "detectors/tuning/DataParamsMainDevice.h"
#include "platform/json/JsonValue.h"
#include "tests/detectors/EmfTestScene.h"
#include "tests/support/StateHash.h"

namespace ecto {
namespace {

using P = DataParamsMainDevice;

class NewNewTest : public ::testing::Test {
protected:
    test::EmfTestScene s;
    // This and the record below are references taken out of s, so s has to stay declared before
    // them.
    SceneDeviceMainNewNew& m = s.Controller<SceneDeviceMainNewNew>();
    P& tuning = P::Of(s.e);  // the record the meter reads live

    // Power on and run until the start-up show has ended: the next frame is live.
    void GoLive() {
        // The press alone does not start the show; the first frame after it does, hence the single
        // frame before the flag is checked. The loop stops after 300 frames, about 5 s against a
        // show of 2.3 s, so a show that hangs fails the test instead of blocking it.
        s.Press("Trigget_Click_ButtonOnOff");
        s.t.Frames(1);
        ASSERT_TRUE(m._startAnimationPlaying);
        for (int i = 0; i < 300 && m._startAnimationPlaying; ++i) s.t.Frames(1);
        ASSERT_FALSE(m._startAnimationPlaying);
    }
    int LitLeds() const {
        int n = 0;
        // An LED counts as lit when its halo and its body are both at exactly 1, so one still in a
        // fade is left out.
        for (int i = 0; i < 5; ++i) n += m._arrayDiodeGlow[i]->Alpha() == 1 && m._arrayDiodeOn[i]->Alpha() == 1;
        return n;
    }
    bool AllLedsDark() const {
        for (int i = 0; i < 5; ++i)
            if (m._arrayDiodeGlow[i]->Alpha() != 0 || m._arrayDiodeOn[i]->Alpha() != 0) return false;
        return true;
    }
    // The aura needle's angle, signed.
    float Aura() const {
        // Angles above 180 are folded to the negative side: 350 becomes -10.
        float a = m.ArrowLittleAngle();
        return a > 180 ? a - 360 : a;
    }
    // With the direction timer far from due, the aura off and the needle clear of its floor, a
    // live frame draws the needle's noise and then the kick number: this is that number.
    int NextKickDraw() {
        // This is a copy of the engine's generator, so looking ahead does not use up the numbers
        // the next frame will draw. The two draws below must keep the frame's own order and
        // ranges, or the prediction is off.
        Random probe = s.e.GetRandom();
        probe.Range(-1.0f, 1.0f);
        return probe.Range(1, 1000);
    }
    int Beeps(const std::vector<std::string>& events) { return test::EmfTestScene::Plays(events, "emf_bip1_sound"); }
};

TEST_F(NewNewTest, HandedTheCameraItIsOffWithTheNeedleOnItsStop) {
    EXPECT_EQ(m.deviceState, DeviceState::OFF);
    EXPECT_FLOAT_EQ(m.ArrowAngle(), -50);
    EXPECT_FLOAT_EQ(m._spriteArrow->transform.Rotation(), 0) << "360 degrees";
    EXPECT_TRUE(AllLedsDark());
    EXPECT_FALSE(m._spriteButtonGlow->ActiveSelf());
    EXPECT_FLOAT_EQ(m.Button_OnOff->Image_Passive->Alpha(), 1);
}

TEST_F(NewNewTest, SwitchingOnFreezesTheMeterWhileEveryLedBlinksThreeTimes) {
    s.Press("Trigget_Click_ButtonOnOff");
    auto events = s.TakeEvents();
    EXPECT_EQ(test::EmfTestScene::Plays(events, "emf_bg_sound"), 1);
    EXPECT_EQ(test::EmfTestScene::Plays(events, "emf_on_sound"), 1);
    EXPECT_EQ(m.deviceState, DeviceState::ON);
    EXPECT_TRUE(m.Button_OnOff->isOn);

    std::array<int, 5> blinks{};
    std::array<float, 5> last{};
    const double start = s.t.Now();
    // The watch stops at 2.28 s, just short of the 2.3 s show, so the needle must still be frozen
    // and the playing flag still set afterwards.
    while (s.t.Now() < start + 2.28) {
        s.t.Frames(1);
        ASSERT_FLOAT_EQ(m.ArrowAngle(), -50) << "the needle moved at " << s.t.Now() - start;
        for (int i = 0; i < 5; ++i) {
            float a = m._arrayDiodeGlow[i]->Alpha();
            // Counts rises from exactly dark, one for each blink.
            blinks[i] += last[i] == 0 && a > 0;
            last[i] = a;
            ASSERT_FLOAT_EQ(m._arrayDiodeOn[i]->Alpha(), a) << "body and halo blink together";
        }
    }
    EXPECT_EQ(Beeps(s.TakeEvents()), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(blinks[i], 3) << "led " << i;
    EXPECT_TRUE(m._startAnimationPlaying);
}

// The show starts on the first frame after the press and the needle first moves 2.3 s later,
// on the frame that reaches 2.3 s or the one after (the show's timer ends within that frame).
TEST_F(NewNewTest, TheStartUpFreezeEndsWithinAFrameOfTwoPointThreeSeconds) {
    s.Press("Trigget_Click_ButtonOnOff");
    s.t.Frames(1);
    ASSERT_TRUE(m._startAnimationPlaying);
    const double showStart = s.t.Now();
    while (m.ArrowAngle() == -50 && s.t.Now() < showStart + 3) s.t.Frames(1);
    const double frozen = s.t.Now() - showStart;
    EXPECT_GE(frozen, 2.3 - 1e-6);
    EXPECT_LE(frozen, 2.3 + 1.0 / 60 + 1e-6);
}

TEST_F(NewNewTest, BandZeroAfterTheShowBeepsOncePerSecondWithNoLedLit) {
    tuning.differencelimit(0);  // no kicks: the needle stays on its floor, in band 0
    GoLive();
    s.TakeEvents();
    // At one beep a second, 3.1 s holds three beeps, with a tenth to spare so that the third does
    // not depend on the last frame.
    s.t.Seconds(3.1);
    EXPECT_EQ(Beeps(s.TakeEvents()), 3);
    EXPECT_EQ(LitLeds(), 0);
    EXPECT_LE(m.ArrowAngle(), -40);
}

TEST_F(NewNewTest, TheReadingsBandLightsItsLedsAndSetsTheBeepInterval) {
    struct Case {
        float reading;
        int band;
    };
    // The upper limit belongs to the lower band: -40 is still band 0 and -39.99 is band 1. Bands 1
    // to 4 are 20 units wide, and band 5 starts just above 40.
    for (Case c : {Case{-50, 0}, Case{-40, 0}, Case{-39.99f, 1}, Case{-20, 1}, Case{-19.99f, 2}, Case{0, 2},
                   Case{0.01f, 3}, Case{20, 3}, Case{20.01f, 4}, Case{40, 4}, Case{40.01f, 5}, Case{50, 5}}) {
        m.ArrowAngle(c.reading);
        EXPECT_EQ(SceneDeviceMainNewNew::BandOf(m.ArrowAngle()), c.band) << c.reading;
        // Called directly, without a frame, so that noise and gravity cannot move the reading
        // across a limit first.
        m.DiodeOn();
        EXPECT_EQ(LitLeds(), c.band) << c.reading;
        // Together with the count above, this shows that the LEDs fill from index 0 without gaps.
        for (int i = c.band; i < 5; ++i) EXPECT_FLOAT_EQ(m._arrayDiodeGlow[i]->Alpha(), 0) << c.reading;
        EXPECT_FLOAT_EQ(m._beepDelay, tuning.BeepDelay(c.band)) << c.reading;
    }
}

TEST_F(NewNewTest, AZeroInTheSetKeepsTheValueOfTheBandBefore) {
    // Starts from known values: the first step expects the multiplier 0.004 to be in place
    // already, since band 1 has none of its own.
    m.ResetParams();
    struct Step {
        float reading, gravity, multiplier;
    };
    // Defaults: gravity3 and gravity4 are 0, multiplier1 and multiplier5 are 0.
    for (Step st : {Step{-30, 0.09f, 0.004f}, Step{10, 0.09f, 0.003f}, Step{30, 0.09f, 0.002f},
                    Step{-10, 0.08f, 0.0035f}, Step{45, 0.09f, 0.0035f}}) {
        m.ArrowAngle(st.reading);
        m.DiodeOn();
        EXPECT_FLOAT_EQ(m._gravity, st.gravity) << st.reading;
        EXPECT_FLOAT_EQ(m._multiplier, st.multiplier) << st.reading;
    }
}

TEST_F(NewNewTest, AServerSetWithoutMultiplier3KeepsTheBandBeforesMultiplierInBand3) {
    auto set = JsonValue::Parse(R"({"gravity2": 0.05, "multiplier2": 0.0042, "beepdelay3": 0.5})");
    ASSERT_TRUE(set.Ok());
    tuning.SetServerData(set.value);
    // Band 2 is visited first so that its 0.05 and 0.0042 are the values in force when band 3
    // finds none of its own.
    m.ArrowAngle(-10);
    m.DiodeOn();
    m.ArrowAngle(10);
    m.DiodeOn();
    EXPECT_FLOAT_EQ(m._multiplier, 0.0042f);
    EXPECT_FLOAT_EQ(m._gravity, 0.05f) << "gravity3 is missing too";
    EXPECT_FLOAT_EQ(m._beepDelay, 0.5f);
}

TEST_F(NewNewTest, TheImpulseIsClampedBeforeUse) {
    // A kick would also change the impulse, so kicks are switched off to leave gravity as the one
    // change.
    tuning.differencelimit(0);
    GoLive();
    struct Case {
        float in, clamped;
    };
    // The limits are -0.9 and 1.5. An input of 1.7 moves the needle as 1.5 would, and gravity is
    // taken off afterwards, leaving 1.5 - 0.08 = 1.42 for the next frame.
    for (Case c : {Case{1.7f, 1.5f}, Case{1.5f, 1.5f}, Case{0.3f, 0.3f}, Case{-0.9f, -0.9f}, Case{-1.2f, -0.9f}}) {
        m.ArrowAngle(0);  // band 2: gravity 0.08
        m._arrowRotation = c.in;
        s.t.Frames(1);
        EXPECT_NEAR(m._arrowRotation, c.clamped - 0.08f, 1e-5) << c.in;
        // The reading started at 0, so taking away the impulse times the gain leaves just the
        // noise.
        const float moved = m.ArrowAngle() - c.clamped * m._accelerationMultiplier;
        EXPECT_LE(std::abs(moved), 1.0f + 1e-4f) << c.in << ": only noise of +-1 beside the impulse";
    }
}

TEST_F(NewNewTest, TheReadingIsCappedAtFiftyAndTremblesAboveItsFloor) {
    tuning.differencelimit(0);
    GoLive();
    // From 52 with a full impulse, noise of at most 1 either way cannot bring the reading below
    // 50. The exact 50 shows that nothing is added after the cap.
    m.ArrowAngle(52);
    m._arrowRotation = 1.5f;
    s.t.Frames(1);
    EXPECT_FLOAT_EQ(m.ArrowAngle(), 50);
    EXPECT_NEAR(m._spriteArrow->transform.Rotation(), 270, 1e-3);
    for (int i = 0; i < 20; ++i) {
        // Set well below the floor, the needle comes back at a random place between -49 and -47.5
        // instead of stopping at one value. Twenty rounds sample that range.
        m.ArrowAngle(-51.5f);
        m._arrowRotation = -0.9f;
        s.t.Frames(1);
        EXPECT_GE(m.ArrowAngle(), -49.0f - 1e-4f);
        EXPECT_LE(m.ArrowAngle(), -47.5f + 1e-4f);
    }
}

TEST_F(NewNewTest, CloseDrawsKickTheImpulseByTheShortfall) {
    GoLive();
    struct Case {
        int gap;
        float kick;
    };
    // The kick is (150 - gap) * multiplier when the gap between two draws is below 150. A gap of
    // 140 gives 10 * 0.004 = 0.04, which here exactly cancels gravity; from 150 up there is no
    // kick.
    for (Case c : {Case{140, 0.04f}, Case{149, 0.004f}, Case{150, 0}, Case{400, 0}}) {
        m.ArrowAngle(-45);  // band 0: gravity 0.04, multiplier 0.004
        m._arrowRotation = 0;
        const int draw = NextKickDraw();
        // Places the previous number exactly gap away from the coming draw, on whichever side
        // stays inside the range of 1 to 999.
        m._prevRandNumber = draw + c.gap <= 999 ? draw + c.gap : draw - c.gap;
        s.t.Frames(1);
        ASSERT_EQ(m._randNumber, draw);
        EXPECT_NEAR(m._arrowRotation, -0.04f + c.kick, 1e-6) << "gap " << c.gap;
        // The draw is kept, because the next frame measures its gap from it.
        EXPECT_EQ(m._prevRandNumber, draw);
    }
}

TEST_F(NewNewTest, MotionChangesTheGainOnlyAfterTheWarmUp) {
    GoLive();
    Input& input = s.e.GetInput();
    input.SetAcceleration({0, 0, -1});  // held still
    const double live = s.t.Now();
    // The warm-up lasts 4 s from going live. Up to 3.95 s the gain has to stay at 0.5, even though
    // the device is held still, and the 0.3 s that follow carry the clock past the end.
    while (s.t.Now() < live + 3.95) {
        s.t.Frames(1);
        ASSERT_FLOAT_EQ(m._accelerationMultiplier, 0.5f) << "at " << s.t.Now() - live;
    }
    s.t.Seconds(0.3);
    EXPECT_FALSE(m._active);
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.2f) << "still: accelerometerpower1";

    for (int i = 0; i < 16; ++i) {  // shaken: z changes by 0.3 every frame
        input.SetAcceleration({0, 0, i % 2 ? -1.0f : -0.7f});
        s.t.Frames(1);
    }
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.5f) << "moving: accelerometerpower2";

    tuning.accelerometerpower2(0.8f);  // read live
    for (int i = 0; i < 16; ++i) {
        input.SetAcceleration({0, 0, i % 2 ? -1.0f : -0.7f});
        s.t.Frames(1);
    }
    EXPECT_FLOAT_EQ(m._accelerationMultiplier, 0.8f);
}

TEST_F(NewNewTest, AServerSetChangesTheBeepPaceOnTheNextFrame) {
    GoLive();
    // The reading is set again before each frame because the update moves it; otherwise it would
    // drift out of band 5 and the beep interval would change. The 1e-9 avoids an extra frame from
    // rounding.
    auto holdInBand5 = [&](double seconds) {
        const double end = s.t.Now() + seconds - 1e-9;
        while (s.t.Now() < end) {
            m.ArrowAngle(45);
            s.t.Frames(1);
        }
    };
    // Gives the timer time to move to band 5's interval, and the beeps from this stretch are then
    // thrown away before counting starts.
    holdInBand5(0.5);
    s.TakeEvents();
    holdInBand5(1.0);
    EXPECT_NEAR(Beeps(s.TakeEvents()), 5, 1);

    auto set = JsonValue::Parse(R"({"gravity5": 0.09, "beepdelay5": 0.1, "multiplier4": 0.002,
                                    "differencelimit": 150, "accelerometerpower1": 0.2, "accelerometerpower2": 0.5})");
    ASSERT_TRUE(set.Ok());
    tuning.SetServerData(set.value);
    // One frame is enough for the new set to reach the beep delay. The second that follows then
    // holds about 1 / 0.1 = 10 beeps, give or take one for where the timer stood when counting
    // began.
    holdInBand5(1.0 / 60);
    EXPECT_FLOAT_EQ(m._beepDelay, 0.1f);
    s.TakeEvents();
    holdInBand5(1.0);
    EXPECT_NEAR(Beeps(s.TakeEvents()), 10, 1);
}

// A server set whose beep delays are 0 or negative once made the meter beep every frame (over
// two hundred beeps in six seconds): each band keeps its built-in pace instead.
TEST_F(NewNewTest, BeepDelaysOfZeroOrLessFromTheServerKeepTheBuiltInPace) {
    auto set = JsonValue::Parse(R"({"beepdelay0": 0, "beepdelay1": -1, "beepdelay2": 0, "beepdelay3": -1,
                                    "beepdelay4": 0, "beepdelay5": -1, "differencelimit": 0})");
    ASSERT_TRUE(set.Ok());
    tuning.SetServerData(set.value);  // no kicks either: the needle rests in band 0
    GoLive();
    s.TakeEvents();
    s.t.Seconds(6);
    EXPECT_NEAR(Beeps(s.TakeEvents()), 6, 1) << "one a second, as band 0 beeps by default";
}

TEST_F(NewNewTest, PowerWhileOnAsksForTheInterstitialAndThenSwitchesOff) {
    s.Press("Trigget_Click_ButtonOnOff");
    auto events = s.TakeEvents();
    EXPECT_EQ(test::EmfTestScene::IndexOf(events, {"\"type\":\"ads\""}), -1) << "switching on asks for no ad";

    // Three seconds take the meter past its 2.3 s show, so the second press meets a live meter.
    s.t.Seconds(3);
    s.TakeEvents();
    s.Press("Trigget_Click_ButtonOnOff");
    events = s.TakeEvents();
    // IndexOf gives the place in the event list, or -1 when nothing matches, so comparing places
    // compares order: the ad request comes before the off sound and before the hum stops.
    const int ad = test::EmfTestScene::IndexOf(events, {"\"placement\":\"StaticInterstitial\""});
    const int off = test::EmfTestScene::IndexOf(events, {"\"action\":\"play\"", "emf_off_sound"});
    const int hum = test::EmfTestScene::IndexOf(events, {"\"action\":\"stop\"", "emf_bg_sound"});
    ASSERT_GE(ad, 0);
    EXPECT_GT(off, ad);
    EXPECT_GT(hum, ad);
    EXPECT_NE(test::EmfTestScene::IndexOf(events, {"\"type\":\"log\"", "---------"}), -1);
    EXPECT_EQ(m.deviceState, DeviceState::OFF);
}

TEST_F(NewNewTest, SwitchingOffSwingsTheNeedlesHomeAndDarkensTheLeds) {
    GoLive();
    s.Press("Trigger_Click_ButtonAuraOnOff");
    // Half a second at 45 lets the LED fades finish and carries the aura needle well aside, around
    // 45 * 2.5 = 112.5 degrees to one side.
    for (int i = 0; i < 30; ++i) {
        m.ArrowAngle(45);
        s.t.Frames(1);
    }
    EXPECT_EQ(LitLeds(), 5);
    EXPECT_GT(std::abs(Aura()), 50);
    s.Press("Trigget_Click_ButtonOnOff");
    EXPECT_FLOAT_EQ(m.ArrowAngle(), -50) << "_realAngle takes minAngle at once";
    EXPECT_FALSE(m._auraOn);
    EXPECT_FALSE(m._spriteButtonGlow->ActiveSelf());
    s.t.Frames(3);
    EXPECT_GT(m._spriteArrow->transform.Rotation(), 290) << "swinging the short way up to 360";
    EXPECT_LT(m._spriteArrow->transform.Rotation(), 350);
    s.t.Seconds(0.3);
    // Home can be reported as 360 or as 0; fmod makes both 0.
    EXPECT_NEAR(std::fmod(m._spriteArrow->transform.Rotation(), 360.0f), 0, 1e-3);
    EXPECT_NEAR(Aura(), 0, 1e-3);
    EXPECT_TRUE(AllLedsDark());
    EXPECT_FLOAT_EQ(m.Button_OnOff->Image_Passive->Alpha(), 1);
    EXPECT_TRUE(m._startAnimation);
}

TEST_F(NewNewTest, SwitchingOffDuringTheShowStopsEveryBlink) {
    s.Press("Trigget_Click_ButtonOnOff");
    // One second in is the middle of the show, with blinks still to come.
    s.t.Seconds(1.0);
    s.Press("Trigget_Click_ButtonOnOff");
    s.t.Seconds(0.25);
    EXPECT_TRUE(AllLedsDark());
    // 150 frames are 2.5 s, longer than what was left of the show, so a blink that was still
    // scheduled would fall inside this loop.
    for (int i = 0; i < 150; ++i) {
        s.t.Frames(1);
        ASSERT_TRUE(AllLedsDark()) << "a blink reached an LED after switch-off";
    }
}

TEST_F(NewNewTest, TurnOffWhenOffOnlyClearsTheAura) {
    s.Press("Trigger_Click_ButtonAuraOnOff");
    EXPECT_TRUE(m._auraOn);
    EXPECT_TRUE(m._spriteButtonGlow->ActiveSelf());
    s.TakeEvents();
    // No frame runs after the call, so the checks below see what TurnOff itself did and not what
    // an update added.
    m.TurnOff();
    EXPECT_FALSE(m._auraOn);
    EXPECT_TRUE(m._spriteButtonGlow->ActiveSelf()) << "the glow keeps its visibility";
    EXPECT_TRUE(s.TakeEvents().empty()) << "no sound, no log line";
}

TEST_F(NewNewTest, TheAuraNeedleFollowsOnlyPositiveReadings) {
    tuning.differencelimit(0);
    GoLive();
    s.Press("Trigger_Click_ButtonAuraOnOff");
    for (int i = 0; i < 60; ++i) {
        m.ArrowAngle(-20);
        s.t.Frames(1);
        ASSERT_LE(std::abs(Aura()), 1.5f + 1e-3f);
    }
    for (int i = 0; i < 60; ++i) {
        m.ArrowAngle(30);
        s.t.Frames(1);
        // The centre is the reading times 2.5 on the side given by _aura: 30 gives 75 degrees. The
        // reading is taken after the frame, as the aura needle follows the value the frame ended
        // with. The 1.5 is the tremble.
        ASSERT_LE(std::abs(Aura() - m.ArrowAngle() * 2.5f * static_cast<float>(m._aura)), 1.5f + 1e-3f);
    }
}

// Switched off while live, the aura needle goes home the shortest way in a quarter of a second
// instead of staying aside on a dark face until power-off.
TEST_F(NewNewTest, SwitchingTheAuraOffWhileLiveSwingsItsNeedleHome) {
    tuning.differencelimit(0);
    GoLive();
    s.Press("Trigger_Click_ButtonAuraOnOff");
    for (float side : {1.0f, -1.0f}) {
        // Sets the side by hand. Held at 40, the reading is in the upper half, where the side does
        // not change, so the needle settles near 40 * 2.5 = 100 degrees on the chosen side.
        m._aura = static_cast<int32_t>(side);
        for (int i = 0; i < 30; ++i) {
            m.ArrowAngle(40);
            s.t.Frames(1);
        }
        ASSERT_GT(Aura() * side, 90) << "aside before the switch";
        s.Press("Trigger_Click_ButtonAuraOnOff");
        const double off = s.t.Now();
        while (s.t.Now() < off + 0.25 - 1e-6) {
            s.t.Frames(1);
            // Multiplying by side makes the starting side positive in both rounds, so a swing
            // across the face would show as a negative value.
            ASSERT_GE(Aura() * side, -1e-3f) << "the shortest way, never across the face";
        }
        EXPECT_NEAR(Aura(), 0, 1e-3f);
        s.t.Frames(10);
        EXPECT_NEAR(Aura(), 0, 1e-3f) << "and it stays home";
        s.Press("Trigger_Click_ButtonAuraOnOff");  // on again: the update drives it once more
    }
}

TEST_F(NewNewTest, TheAuraChangesSidesOnlyInTheLowerHalf) {
    GoLive();
    auto flipsOver = [&](float reading) {
        int flips = 0;
        for (int i = 0; i < 200; ++i) {
            const int before = m._aura;
            m.ArrowAngle(reading);
            // Cleared before each frame so that the choice of side comes up 200 times instead of
            // at its normal pace. In the lower half the outcome is random, hence a check for at
            // least one flip and not for a number.
            m._direcitonTimer = 0;  // due this frame
            s.t.Frames(1);
            flips += m._aura != before;
        }
        return flips;
    };
    EXPECT_EQ(flipsOver(10), 0);
    EXPECT_GT(flipsOver(-10), 0);
}

TEST_F(NewNewTest, TheAuraButtonTogglesInAnyStateAndLightsTheDisplay) {
    SceneObject& display = s.Object("AuraOn");
    s.Press("Trigger_Click_ButtonAuraOnOff");
    // The display object follows the flag in the update, so a frame has to run before it is
    // checked.
    s.t.Frames(1);
    EXPECT_TRUE(m._spriteButtonGlow->ActiveSelf());
    EXPECT_TRUE(display.ActiveSelf());
    s.Press("Trigger_Click_ButtonAuraOnOff");
    s.t.Frames(1);
    EXPECT_FALSE(m._auraOn);
    EXPECT_FALSE(display.ActiveSelf());
}

}  // namespace
}  // namespace ecto

namespace ecto {
namespace {

// A fixed seed and a scripted session of the live meter, hashed frame by frame: needle, aura
// needle, LED opacities and impulse, rounded so the hash does not hang on the last float bit.
uint64_t ScriptedRunHash() {
    // Each call builds its own scene, so two runs share no state and must match from the first
    // frame on.
    test::EmfTestScene s;
    auto& m = s.Controller<SceneDeviceMainNewNew>();
    test::StateHash h;
    auto mix = [&](float v, float scale) { h.Mix(v, scale); };
    s.Press("Trigget_Click_ButtonOnOff");
    for (int frame = 0; frame < 1500; ++frame) {
        // Frame 200 is about 3.3 s in, after the 2.3 s show, so the hash covers live frames both
        // without and with the aura.
        if (frame == 200) s.Press("Trigger_Click_ButtonAuraOnOff");
        const bool shaking = frame >= 500 && frame < 900;
        // While shaking, the z value switches every ten frames between -1.0 and -0.6; outside that
        // stretch it holds still at -1.0.
        s.e.GetInput().SetAcceleration({0, 0, shaking && (frame / 10) % 2 ? -0.6f : -1.0f});
        s.t.Frames(1);
        mix(m.ArrowAngle(), 1e3f);
        mix(m.ArrowLittleAngle(), 1e3f);
        mix(m._arrowRotation, 1e4f);
        for (int i = 0; i < 5; ++i) mix(m._arrayDiodeGlow[i]->Alpha(), 1e3f);
    }
    return h.Value();
}

TEST(NewNewDeterminismTest, AScriptedRunRepeatsExactly) {
    // Two different guarantees: the comparison below shows that runs repeat within one build,
    // while the fixed value further down reveals a change between builds.
    const uint64_t first = ScriptedRunHash();
    EXPECT_EQ(ScriptedRunHash(), first);
    // Changes when the meter's dynamics, its draws or the engine's frame order change: if that
    // was meant, run the test and take the new value. (Last taken when the start-up show's
    // timer stopped ending a frame late: the meter goes live one frame earlier.)
    EXPECT_EQ(first, 0xd07e7bfeb6699a6full) << std::hex << "0x" << first;
}

}  // namespace
}  // namespace ecto
