/*
 * Drives a single LED made of a halo and an optional body sprite and checks their opacity over
 * scene time. Two kinds of state run side by side: isOn, which LightOn and LightOff change, and
 * the sprite opacity, which blinks and fades change without touching isOn. SetActiveOpacity adds a
 * third, the last value it was given, and skips its work when that value repeats.
 */
#include "detectors/core/ItemDiod.h"

#include <gtest/gtest.h>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

class ItemDiodTest : public ::testing::Test {
protected:
    test::WidgetScene s;
    ItemDiod* led = nullptr;

    void Make(bool withBody) {
        s.Build([&](SceneBuild& b) {
            SceneObject& o = b.Create("Led");
            led = &o.Add<ItemDiod>();
            // Without a body SR_DiodActive stays unset, which is why the loop below tests the
            // pointer before it darkens the sprite.
            if (withBody) led->SR_DiodActive = &b.Create("SR_DiodActive", &o).Add<SpriteRenderer>();
            led->SR_DiodGlow = &b.Create("SR_DiodGlow", &o).Add<SpriteRenderer>();
            for (SpriteRenderer* sr : {led->SR_DiodActive.Get(), led->SR_DiodGlow.Get()})
                if (sr) sr->color = Color::White(0);
        });
    }
    float Glow() const { return led->SR_DiodGlow->Alpha(); }
};

TEST_F(ItemDiodTest, SetActiveOpacityChangesNothingWhenTheLastValueRepeats) {
    Make(true);
    // Written straight to the sprite, so the LED's remembered value stays 0 and the call below
    // counts as a repeat.
    led->SR_DiodGlow->color = Color::White(0.4f);
    led->SetActiveOpacity(0);  // a fresh LED's last value is 0
    EXPECT_FLOAT_EQ(Glow(), 0.4f);

    led->SetActiveOpacity(1);
    EXPECT_FLOAT_EQ(Glow(), 1);
    EXPECT_FLOAT_EQ(led->SR_DiodActive->Alpha(), 1);
    led->FadeOut(0.1f);
    s.t.Seconds(0.2);
    led->SetActiveOpacity(1);  // fades do not update the last value
    EXPECT_FLOAT_EQ(Glow(), 0);
}

TEST_F(ItemDiodTest, LightOnAndOffUseTheLedsOwnTimesForZero) {
    Make(true);
    led->LightOn(true, 0);
    EXPECT_TRUE(led->isOn);
    s.t.Seconds(0.1);
    EXPECT_LT(Glow(), 1);
    s.t.Seconds(0.06);
    EXPECT_FLOAT_EQ(Glow(), 1) << "timeFadeIn is 0.15 s";

    led->LightOff(true, 0);
    s.t.Seconds(0.05);
    EXPECT_GT(Glow(), 0);
    s.t.Seconds(0.06);
    EXPECT_FLOAT_EQ(Glow(), 0) << "timeFadeOut is 0.1 s";
    EXPECT_FALSE(led->isOn);
}

TEST_F(ItemDiodTest, LogicalStateAndOpacityAreSeparate) {
    Make(true);
    led->Blink();
    s.t.Seconds(0.2);
    EXPECT_FLOAT_EQ(Glow(), 1) << "holding";
    EXPECT_FALSE(led->isOn);
    // Blink left isOn false, so this call returns without stopping the blink. The halo is dark 0.2
    // s later because the blink has run out by itself.
    led->LightOff(true, 0);  // already off: the blink runs on
    s.t.Seconds(0.2);
    EXPECT_FLOAT_EQ(Glow(), 0);
    // With false as the first argument there is no fade: the opacity is checked with no frame in
    // between.
    led->LightOn(false, 0);
    EXPECT_FLOAT_EQ(Glow(), 1);
    EXPECT_FLOAT_EQ(led->alphaValue, 1);
}

TEST_F(ItemDiodTest, BlinkNewGoesUpAndBackToWhereItStarted) {
    Make(true);
    led->SR_DiodGlow->color = Color::White(0.2f);
    led->BlinkNew(0.2f);
    // The rise is over by 0.2 s, and 0.25 s more leaves room for the way back to 0.2, the opacity
    // found at the call, not to 0.
    s.t.Seconds(0.2);
    EXPECT_NEAR(Glow(), 1, 1e-5);
    s.t.Seconds(0.25);
    EXPECT_NEAR(Glow(), 0.2f, 1e-5);
}

TEST_F(ItemDiodTest, WorksWithoutABody) {
    // These calls overlap on purpose: with no body, each one has to work on the halo alone, and
    // together they still leave it fully lit.
    Make(false);
    led->LightOn(true, 0.1f);
    led->Blink();
    led->BlinkNew(0.1f);
    led->FadeIn(0.1f);
    s.t.Seconds(0.2);
    EXPECT_FLOAT_EQ(Glow(), 1);
    led->SetActiveOpacity(1);
    led->LightOff(false, 0);
    EXPECT_FLOAT_EQ(Glow(), 0);
}

}  // namespace
}  // namespace ecto
