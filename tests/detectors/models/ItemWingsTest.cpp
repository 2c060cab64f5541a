// The wings of the scanner as the scene wires them: start-up blinks, the sentinel that darkens
// every LED, the symmetric opening and the LED chase's timing.
#include "detectors/models/ItemWings.h"

#include <gtest/gtest.h>

#include <vector>

#include "detectors/models/SceneDeviceSPE.h"
#include "tests/detectors/SpeTestScene.h"

namespace ecto {
namespace {

// Checks both wings of the scanner over simulated frames: blinking, darkening, turning and the LED
// chase. ItemWings drives the left and right ItemWing together, so several tests sample one side
// and compare the other. The chase takes its mode and delay from the state shared under s.e, while
// progress is read between frames from sprite alpha, wing angles and _diodeNumber.
class ItemWingsTest : public ::testing::Test {
protected:
    test::SpeTestScene s;
    ItemWings& wings = *s.scanner->Item_Wings;
    ItemWing& left = *wings.ItemWing_Left;
    ItemWing& right = *wings.ItemWing_Right;

    // Reads the halo as drawn and not the LED's alphaValue, which a fade can leave behind.
    static float Glow(ItemWing& w, int i) { return w.arrayDiods[i]->SR_DiodGlow->Alpha(); }
};

// Start times of the blinks of the left wing's first LED (a blink: its halo rising past 0.5).
class BlinkRepeatCount : public ItemWingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlinkRepeatCount, BlinksEveryLedExactlyThreeTimesWhateverTheCount) {
    wings.BlinkRepeat(GetParam());
    std::vector<double> rises;
    bool high = false;
    const double start = s.t.Now();
    // Blinks start about 1.01 s apart, so 5 s leaves room to see a fourth, at roughly 3 s, if one
    // came.
    while (s.t.Now() < start + 5) {
        s.t.Frames(1);
        const bool now = Glow(left, 0) > 0.5f;
        if (now && !high) rises.push_back(s.t.Now() - start);
        high = now;
        ASSERT_EQ(Glow(left, 0), Glow(right, 5)) << "every LED of both wings blinks together";
    }
    ASSERT_EQ(rises.size(), 3u);
    EXPECT_NEAR(rises[1] - rises[0], 1.01, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(rises[2] - rises[1], 1.01, 1.0 / 60 + 1e-6);
    EXPECT_EQ(wings._blinkRepeats, 3);
    EXPECT_EQ(Glow(left, 0), 0) << "each blink returns to dark";
}
INSTANTIATE_TEST_SUITE_P(Counts, BlinkRepeatCount, ::testing::Values(3, 7));

TEST_F(ItemWingsTest, TurnOffDiodsForcesDarkEvenWhereTheLastSetOpacityWasAlreadyZero) {
    // A fade left the LED glowing, while the value last set directly is still 0: a plain
    // SetActiveOpacity(0) would skip it.
    ItemDiod& led = *left.arrayDiods[2];
    led.SR_DiodGlow->color = Color::White(1);
    led.SR_DiodActive->color = Color::White(1);
    ASSERT_EQ(led.alphaValue, 0);
    led.SetActiveOpacity(0);
    // Shows that the plain call changed nothing, so the darkness checked below is the work of
    // TurnOffDiods.
    ASSERT_EQ(led.SR_DiodGlow->Alpha(), 1);

    left.TurnOffDiods();
    EXPECT_EQ(led.SR_DiodGlow->Alpha(), 0);
    EXPECT_EQ(led.SR_DiodActive->Alpha(), 0);
    EXPECT_EQ(led.alphaValue, 0);
}

TEST_F(ItemWingsTest, RotateToTurnsTheWingsMirroredAndARepeatReplacesItFromWhereTheyStand) {
    wings.RotateTo(0, 17);
    s.t.Frames(1);
    ASSERT_FLOAT_EQ(s.RightWing(), 17);
    ASSERT_FLOAT_EQ(s.LeftWing(), 343);

    wings.RotateTo(0.5f, 60);
    s.t.Seconds(0.25);
    const float halfway = s.RightWing();
    // 17 + 43 / 2 = 38.5; one frame turns 43 / 30 = 1.43 degrees, which the tolerance of 1.5 just
    // covers.
    EXPECT_NEAR(halfway, 38.5f, 1.5f) << "linear from 17 to 60";
    EXPECT_NEAR(s.LeftWing(), 360 - halfway, 1e-3f);

    wings.RotateTo(0.5f, 0);  // closes from where the wings stand, without a jump
    s.t.Frames(1);
    EXPECT_NEAR(s.RightWing(), halfway - halfway / 30, 0.2f);
    s.t.Seconds(0.5);
    EXPECT_NEAR(s.RightWing(), 0, 1e-3f);
    EXPECT_NEAR(s.LeftWing(), 0, 1e-3f);
    // The first opening had 0.25 s left when it was replaced, so this wait would outlast a resumed
    // remainder.
    s.t.Seconds(0.3);
    EXPECT_NEAR(s.RightWing(), 0, 1e-3f) << "the first opening was replaced, not resumed";
}

TEST_F(ItemWingsTest, AChaseStepInWideModeTakesAThirdLessTime) {
    SceneDeviceSPE::SharedOf(s.e)._wingsMode = 1;
    SceneDeviceSPE::SharedOf(s.e)._diodeDelayTime = 0.5f;
    ItemDiod& first = *left.arrayDiods[0];
    ItemDiod& second = *left.arrayDiods[1];
    const double start = s.t.Now();
    wings.DiodeSequence();
    ASSERT_TRUE(first.isOn);
    // -1 means not seen yet: if the moment does not come within 0.3 s, the value stays negative
    // and its check below fails.
    double lit = -1, next = -1;
    while (s.t.Now() < start + 0.3 && next < 0) {
        s.t.Frames(1);
        if (lit < 0 && first.SR_DiodGlow->Alpha() == 1) lit = s.t.Now() - start;
        if (second.isOn) next = s.t.Now() - start;
    }
    EXPECT_NEAR(lit, 0.1 / 1.5, 1.0 / 60 + 1e-6) << "the fade-in lasts 0.0667 s";
    EXPECT_NEAR(next, 0.5 * 0.25 / 1.5, 1.0 / 60 + 1e-6) << "a step lasts 0.0833 s";
    EXPECT_FALSE(first.isOn);
    EXPECT_TRUE(right.arrayDiods[1]->isOn) << "both wings chase in step";
}

TEST_F(ItemWingsTest, StopAnimationsEndsTheChaseAndTheChaseStopsItselfWhenTheWingsAreOff) {
    SceneDeviceSPE::SharedOf(s.e)._wingsMode = 2;
    wings.DiodeSequence();
    s.t.Seconds(0.3);
    ASSERT_GT(left._diodeNumber, 1);
    wings.StopAnimations();
    const int stoppedAt = left._diodeNumber;
    s.t.Seconds(0.5);
    EXPECT_EQ(left._diodeNumber, stoppedAt);

    wings.DiodeSequence();
    // Set after the call, because the first step must still find the wings on. The chase goes on
    // from stoppedAt and not from 0, and the index wraps at six: 3 gives 4, 5 gives 0.
    SceneDeviceSPE::SharedOf(s.e)._wingsMode = 0;
    s.t.Seconds(0.5);
    EXPECT_EQ(left._diodeNumber, (stoppedAt + 1) % 6) << "one step ran, the next saw the wings off";
}

}  // namespace
}  // namespace ecto
