/*
 * Checks the aura display's on/off state and its needle. A fixture builds the device with four
 * child objects before each test, and the tests then drive it by direct calls and by advancing
 * scene time. The needle is tracked twice, as the angle field and as the arrow's rotation, so the
 * tests compare both.
 */
#include "detectors/core/DeviceAuraMain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

class DeviceAuraMainTest : public ::testing::Test {
protected:
    test::WidgetScene s;
    DeviceAuraMain* aura = nullptr;

    void SetUp() override {
        s.Build([&](SceneBuild& b) {
            SceneObject& o = b.Create("Item_DeviceAura");
            aura = &o.Add<DeviceAuraMain>();
            aura->Image_On = &b.Create("Image_On", &o);
            aura->Image_Idle = &b.Create("Image_Idle", &o);
            aura->Sprite_Glow = &b.Create("Sprite_Glow", &o);
            aura->TR_Arrow = &b.Create("TR_Arrow", &o);
        });
    }
    // Maps rotations above 180 to negatives, so 359 reads as -1 and a needle just either side of
    // rest compares close to 0.
    float Needle() const {
        float r = aura->TR_Arrow->transform.Rotation();
        return r > 180 ? r - 360 : r;
    }
};

TEST_F(DeviceAuraMainTest, CreatedOffWithTheDisplayDark) {
    EXPECT_FALSE(aura->isOn);
    EXPECT_FALSE(aura->Image_On->ActiveSelf());
    EXPECT_FALSE(aura->Sprite_Glow->ActiveSelf());
    EXPECT_TRUE(aura->Image_Idle->ActiveSelf());
    EXPECT_FLOAT_EQ(aura->aura, 1);
}

TEST_F(DeviceAuraMainTest, TurnOffHidesAtOnceAndSwingsHomeInAQuarterSecond) {
    aura->TurnOn();
    EXPECT_TRUE(aura->Image_On->ActiveSelf());
    EXPECT_TRUE(aura->Sprite_Glow->ActiveSelf());
    // Field and transform are set together, giving the swing a known start of 80.
    aura->angle = 80;
    aura->TR_Arrow->transform.SetRotation(80);

    aura->TurnOff();
    EXPECT_FALSE(aura->Image_On->ActiveSelf());
    EXPECT_FALSE(aura->Sprite_Glow->ActiveSelf());
    EXPECT_FLOAT_EQ(aura->angle, 0);
    // At 0.1 of 0.25 seconds, 80 / 16 leaves about 5 degrees.
    s.t.Seconds(0.1);
    // Out-exponential: 40% of the time covers 1 - 2^-4 of the way.
    EXPECT_NEAR(Needle(), 80 * std::pow(2.0f, -4.0f), 0.5f);
    EXPECT_FLOAT_EQ(aura->angle, Needle());
    // The total of 0.26 seconds is just past the swing's end, so no tween may remain.
    s.t.Seconds(0.16);
    EXPECT_NEAR(Needle(), 0, 1e-3);
    EXPECT_EQ(s.e.NumberTweens().ActiveTweens(), 0u);
}

TEST_F(DeviceAuraMainTest, TurnOffWhenOffDoesNothing) {
    // A nonzero angle while off would expose an unwanted reset.
    aura->angle = 12;
    aura->TurnOff();
    EXPECT_EQ(s.e.NumberTweens().ActiveTweens(), 0u);
    EXPECT_FLOAT_EQ(aura->angle, 12);
}

TEST_F(DeviceAuraMainTest, ResetArrowZeroesTheLocalRotation) {
    aura->TR_Arrow->transform.SetLocalRotation(30);
    aura->angle = 30;
    aura->ResetArrow();
    EXPECT_FLOAT_EQ(aura->angle, 0);
    EXPECT_FLOAT_EQ(aura->TR_Arrow->transform.LocalRotation(), 0);
}

}  // namespace
}  // namespace ecto
