/*
 * Drives one lamp through switches, fades and flashes and reads back what its halo shows. SetUp
 * builds an object with the lamp and a child renderer as the halo; each test then gives commands,
 * lets frames pass and checks the halo's alpha, isOn or the number of running tweens. Opacity and
 * isOn are checked apart because they can disagree: a lamp may glow while it is logically off.
 * Expected mid-fade values come from After, which works from a frame count, so they hold only
 * while a frame lasts 1/60 s.
 */
#include "detectors/models/ItemSovietDiod.h"

#include <gtest/gtest.h>

#include "platform/core/Ease.h"
#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

constexpr float kFrame = 1.0f / 60;

class ItemSovietDiodTest : public ::testing::Test {
protected:
    test::WidgetScene s;
    ItemSovietDiod* lamp = nullptr;

    void SetUp() override {
        s.Build([&](SceneBuild& b) {
            SceneObject& o = b.Create("arrayItemDiods[0]");
            lamp = &o.Add<ItemSovietDiod>();
            lamp->Glow = &b.Create("Glow", &o).Add<SpriteRenderer>();
        });
    }
    float Shown() const { return lamp->Glow->Alpha(); }
    size_t Running() { return s.e.NumberTweens().ActiveTweens(); }
    // What an out-exponential tween from `from` to `to` over `seconds` shows after `frames` frames.
    static float After(int frames, float from, float to, float seconds) {
        // The ease takes the elapsed fraction of the duration: one frame of a 0.15 s fade is 1/9,
        // where an out-exponential curve stands at 1 - 2^(-10/9), about 0.54. Nothing here clamps
        // the fraction, so keep the frames within the duration.
        return from + (to - from) * ApplyEase(Ease::OutExpo, static_cast<float>(frames) * kFrame / seconds);
    }
};

TEST_F(ItemSovietDiodTest, ANewLampIsDarkAndOff) {
    EXPECT_FALSE(lamp->isOn);
    EXPECT_FLOAT_EQ(Shown(), 0);
    EXPECT_FLOAT_EQ(lamp->alphaValue, 0);
}

TEST_F(ItemSovietDiodTest, LightOnAtOnceThenARepeatDoesNothing) {
    lamp->LightOn(0);
    EXPECT_TRUE(lamp->isOn);
    EXPECT_FLOAT_EQ(Shown(), 1);
    lamp->LightOn(0.15f);
    EXPECT_EQ(Running(), 0u) << "a lamp already on starts no fade";
    s.t.Frames(3);
    EXPECT_FLOAT_EQ(Shown(), 1);
}

TEST_F(ItemSovietDiodTest, LightOffOnAGlowingLampThatIsOffDoesNothing) {
    lamp->SetActiveOpacity(0.7f);  // still glowing from a flash, but told to be off
    lamp->LightOff(0.15f);
    EXPECT_EQ(Running(), 0u);
    s.t.Frames(3);
    EXPECT_FLOAT_EQ(Shown(), 0.7f);
    EXPECT_FALSE(lamp->isOn);
}

TEST_F(ItemSovietDiodTest, LightOnOverAFadeOutRestartsFromDark) {
    lamp->SetActiveOpacity(0.5f);
    lamp->FadeOut(1);
    // isOn is still false here, so the call is not taken for a repeat on a lit lamp.
    lamp->LightOn(0.15f);
    s.t.Frames(1);
    EXPECT_NEAR(Shown(), After(1, 0, 1, 0.15f), 1e-3f) << "the fade starts from 0, not from 0.5";
    s.t.Seconds(0.15);
    EXPECT_FLOAT_EQ(Shown(), 1);
    EXPECT_TRUE(lamp->isOn);
    EXPECT_EQ(Running(), 0u) << "the fade-out was stopped, not left to fight";
}

TEST_F(ItemSovietDiodTest, FadeOutStartsFromTheLastAppliedOpacity) {
    lamp->SetActiveOpacity(0.4f);
    lamp->FadeOut(1);
    s.t.Frames(1);
    EXPECT_NEAR(Shown(), After(1, 0.4f, 0, 1), 1e-3f);
    float last = Shown();
    // With the frame above this makes 61 frames, one more than the 1 s fade needs. Equal
    // neighbours pass because the fade may already have ended.
    for (int i = 0; i < 60; ++i) {
        s.t.Frames(1);
        EXPECT_LE(Shown(), last);
        last = Shown();
    }
    EXPECT_FLOAT_EQ(Shown(), 0);
    EXPECT_FALSE(lamp->isOn) << "a fade leaves the logical state alone";
}

TEST_F(ItemSovietDiodTest, ABlinkOnALitLampFlashesAndEndsDarkAndOff) {
    lamp->LightOn(0);
    lamp->Blink(0.1f);
    s.t.Frames(1);
    EXPECT_NEAR(Shown(), After(1, 0, 1, 0.1f), 1e-3f) << "the flash starts from dark";
    s.t.Frames(5);  // 0.1 s: the peak
    EXPECT_FLOAT_EQ(Shown(), 1);
    EXPECT_TRUE(lamp->isOn);
    s.t.Frames(1);
    EXPECT_LT(Shown(), 1);
    s.t.Frames(6);  // past 0.2 s
    EXPECT_FLOAT_EQ(Shown(), 0);
    EXPECT_FALSE(lamp->isOn);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(ItemSovietDiodTest, TheNewestCallWinsOverAFlash) {
    lamp->Blink(0.1f);
    s.t.Frames(8);  // in the second half: isOn is true
    ASSERT_TRUE(lamp->isOn);
    lamp->LightOff(0);
    // About 0.07 s of the flash was left, so a surviving step would have run by now.
    s.t.Seconds(0.3);
    EXPECT_FLOAT_EQ(Shown(), 0);
    EXPECT_FALSE(lamp->isOn) << "the interrupted flash's last step never ran to undo the call";
    lamp->Blink(0.1f);
    s.t.Frames(3);
    lamp->FadeOut(0.05f);  // cancels the flash and its completion steps
    s.t.Seconds(0.3);
    EXPECT_FLOAT_EQ(Shown(), 0);
    EXPECT_FALSE(lamp->isOn);
}

}  // namespace
}  // namespace ecto
