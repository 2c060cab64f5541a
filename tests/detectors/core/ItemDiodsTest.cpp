/*
 * Checks a row of five LEDs as one display: a count shown by lighting the first n, a start-up wave
 * of blinks, a repeating light sequence, and the ways to fade the row out. SetUp builds the row
 * and keeps the LED pointers in row order, so index i means the same LED in the row and in the
 * tests. Timed tests either advance the clock to a chosen moment or use Watch, which steps frame
 * by frame and records when halos rise and go dark. Counts of active tweens and routines show that
 * nothing is left running.
 */
#include "detectors/core/ItemDiods.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

// A row of five LEDs, each with a body and a halo, all dark.
class ItemDiodsTest : public ::testing::Test {
protected:
    static constexpr int kLeds = 5;
    test::WidgetScene s;
    ItemDiods* row = nullptr;
    std::array<ItemDiod*, kLeds> leds{};

    void SetUp() override {
        s.Build([&](SceneBuild& b) {
            SceneObject& r = b.Create("Item_Diods");
            row = &r.Add<ItemDiods>();
            for (int i = 0; i < kLeds; ++i) {
                SceneObject& o = b.Create("arrayDiods[" + std::to_string(i) + "]", &r);
                ItemDiod& d = o.Add<ItemDiod>();
                d.SR_DiodActive = &b.Create("SR_DiodActive", &o).Add<SpriteRenderer>();
                d.SR_DiodGlow = &b.Create("SR_DiodGlow", &o).Add<SpriteRenderer>();
                d.SR_DiodActive->color = d.SR_DiodGlow->color = Color::White(0);
                // The push order is the row order: TurnOnDiods lights from the front of this list,
                // and the wave reaches LED i 0.1 * i seconds after LED 0.
                row->arrayDiods.push_back(&d);
                leds[i] = &d;
            }
        });
    }
    float Glow(int i) const { return leds[i]->SR_DiodGlow->Alpha(); }
    float Body(int i) const { return leds[i]->SR_DiodActive->Alpha(); }

    // Runs `seconds` and notes, per LED, when its halo starts to rise and when it is dark again.
    struct Blinks {
        std::vector<double> starts, ends;
    };
    // Times are counted from the call. An edge is a change from or to exactly 0, so an LED already
    // lit at the call can give an end without a start. The 1e-9 keeps rounding in the clock from
    // adding one more frame.
    std::array<Blinks, kLeds> Watch(double seconds) {
        std::array<Blinks, kLeds> out;
        std::array<float, kLeds> last{};
        const double t0 = s.t.Now();
        for (int i = 0; i < kLeds; ++i) last[i] = Glow(i);
        while (s.t.Now() < t0 + seconds - 1e-9) {
            s.t.Frames(1);
            for (int i = 0; i < kLeds; ++i) {
                float a = Glow(i);
                if (last[i] == 0 && a > 0) out[i].starts.push_back(s.t.Now() - t0);
                if (last[i] > 0 && a == 0) out[i].ends.push_back(s.t.Now() - t0);
                last[i] = a;
            }
        }
        return out;
    }
};

TEST_F(ItemDiodsTest, TheRowIsTheLatestInstance) { EXPECT_EQ(ItemDiods::instance(), row); }

TEST_F(ItemDiodsTest, TurnOnDiodsLightsTheFirstN) {
    // The counts go up and down so that LEDs are switched both ways. 9 is more than the row holds
    // and lights all five.
    for (int n : {3, 0, 5, 9, 1}) {
        row->TurnOnDiods(n);
        s.t.Seconds(0.2);
        for (int i = 0; i < kLeds; ++i) {
            const bool lit = i < n;
            EXPECT_EQ(leds[i]->isOn, lit) << "n=" << n << " led " << i;
            EXPECT_FLOAT_EQ(Glow(i), lit ? 1.0f : 0.0f) << "n=" << n << " led " << i;
            EXPECT_FLOAT_EQ(Body(i), lit ? 1.0f : 0.0f) << "n=" << n << " led " << i;
        }
    }
}

TEST_F(ItemDiodsTest, RepeatingTurnOnDiodsStartsNoFades) {
    row->TurnOnDiods(3);
    EXPECT_EQ(s.e.Tweens().ActiveTweens(), 6u) << "three LEDs fade in their bodies and halos; the others are off";
    s.t.Seconds(0.2);
    // The first three LEDs are already on and the last two already off, so no LED changes state
    // and no tween starts.
    row->TurnOnDiods(3);
    EXPECT_EQ(s.e.Tweens().ActiveTweens(), 0u);
}

TEST_F(ItemDiodsTest, StartUpWaveBlinksEachLedThreeTimesOnTime) {
    row->Activate();
    auto blinks = Watch(3.0);
    // A blink shows from the frame after it starts, and a routine's wait ends on a frame: the
    // wave lands up to two frames after its nominal times.
    const double frame = 1.0 / 60, late = 2.5 * frame, period = leds[0]->TotalTime() + 0.3;  // 0.65 s
    // LED i starts blink k at 0.1 * i + k * 0.65 s. The second check below measures from LED 0's
    // first blink, which cancels the shared start delay and allows the tighter limit of 1.5
    // frames.
    for (int i = 0; i < kLeds; ++i) {
        ASSERT_EQ(blinks[i].starts.size(), 3u) << "led " << i;
        ASSERT_EQ(blinks[i].ends.size(), 3u) << "led " << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(blinks[i].starts[k], 0.1 * i + k * period, late) << "led " << i << " blink " << k;
            EXPECT_NEAR(blinks[i].starts[k] - blinks[0].starts[0], 0.1 * i + k * period, 1.5 * frame) << "led " << i;
        }
        EXPECT_EQ(leds[i]->repeats, 3);
        EXPECT_FALSE(leds[i]->isOn) << "the wave changes only the opacity";
    }
    // The last blink of the wave: the third of LED 4, from 1.7 s to 2.05 s.
    EXPECT_NEAR(blinks[4].starts[2], 1.7, late);
    EXPECT_NEAR(blinks[4].ends[2], 2.05, late);
    EXPECT_EQ(s.e.NumberTweens().ActiveTweens(), 0u) << "the blink timers end by their own count";
}

TEST_F(ItemDiodsTest, FadeOutAllMidWaveStopsPendingLedsAndTimers) {
    row->Activate();
    s.t.Seconds(0.25);  // LEDs 0..2 have blinked once; 3 and 4 still wait
    // The wave leaves isOn false, so it is set by hand here; otherwise the check that FadeOutAll
    // clears it would prove nothing.
    for (int i = 0; i < kLeds; ++i) leds[i]->isOn = true;
    row->FadeOutAll();
    EXPECT_EQ(s.e.NumberTweens().ActiveTweens(), 0u) << "running blink timers stop at once";
    // The undisturbed wave would end about 2.05 s after Activate. Watching for 2.5 s more covers
    // that, so a timer that survived would show up as a start.
    auto blinks = Watch(2.5);
    for (int i = 0; i < kLeds; ++i) {
        EXPECT_TRUE(blinks[i].starts.empty()) << "led " << i << " blinked after FadeOutAll";
        EXPECT_FLOAT_EQ(Glow(i), 0) << "led " << i;
        EXPECT_FALSE(leds[i]->isOn);
    }
}

TEST_F(ItemDiodsTest, FadeOutAllWithoutAWaveOnlyFadesOut) {
    row->TurnOnDiods(5);
    s.t.Seconds(0.2);
    row->FadeOutAll();
    s.t.Seconds(0.1);
    EXPECT_GT(Glow(0), 0) << "a 0.2 s fade";
    s.t.Seconds(0.15);
    for (int i = 0; i < kLeds; ++i) EXPECT_FLOAT_EQ(Glow(i), 0);
}

TEST_F(ItemDiodsTest, StartingSequenceRunsThreePassesAndEnds) {
    row->delay = 0.2f;
    row->bulbSequenceSpeed = 0.5f;  // 0.1 s steps: a pass is 5 lights and an all-off, 0.6 s
    row->Starting();
    // Lights come on at 0, 0.1, 0.2, 0.3 and 0.4 s, so at 0.35 s LED 3 is on and LED 4 is still
    // off. The all-off step at 0.5 s is past by the next check at 0.55 s.
    s.t.Seconds(0.35);
    EXPECT_TRUE(leds[3]->isOn);
    EXPECT_FALSE(leds[4]->isOn);
    s.t.Seconds(0.2);
    for (int i = 0; i < kLeds; ++i) EXPECT_FALSE(leds[i]->isOn) << "the pass ends all off";
    // Three passes of 0.6 s take 1.8 s, and this brings the clock to 1.9 s.
    s.t.Seconds(1.35);
    EXPECT_EQ(s.e.Routines().RunningCount(), 0u) << "the routine ends after the third pass";
}

TEST_F(ItemDiodsTest, ResetTurnOffDiodsFadesEachOverItsOwnTime) {
    row->TurnOnDiods(5);
    s.t.Seconds(0.2);
    // LED 0 now needs 0.5 s to fade, so at 0.15 s it is still visible while LED 1, with its own
    // shorter time, is dark.
    leds[0]->timeFadeOut = 0.5f;
    row->ResetTurnOffDiods();
    s.t.Seconds(0.15);
    EXPECT_FLOAT_EQ(Glow(1), 0);
    EXPECT_GT(Glow(0), 0);
}

}  // namespace
}  // namespace ecto
