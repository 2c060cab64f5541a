/*
 * Builds a single arrow widget in a test scene and checks how it turns angles into three linked
 * values: the stored angle, angleLine (the position along the scale, 0 at angleMin and 1 at
 * angleMax) and the object's rotation. Make has to run first in a test, because arrow is null
 * until then. SetAngle and AddAngle take effect at once and are clamped, while ToDefault swings
 * over time, so its tests advance the scene clock before they look.
 */
#include "detectors/core/ItemArrow.h"

#include <gtest/gtest.h>

#include "tests/support/WidgetScene.h"

namespace ecto {
namespace {

class ItemArrowTest : public ::testing::Test {
protected:
    test::WidgetScene s;
    ItemArrow* arrow = nullptr;

    void Make(float angleMin, float angleMax, float angleDefault) {
        s.Build([&](SceneBuild& b) {
            arrow = &b.Create("Item_Arrow").Add<ItemArrow>();
            arrow->angleMin = angleMin;
            arrow->angleMax = angleMax;
            arrow->angleDefault = angleDefault;
        });
    }
    float Rotation() const { return arrow->Object().transform.Rotation(); }
};

TEST_F(ItemArrowTest, StartsAtRest) {
    Make(45, -45, 45);
    EXPECT_FLOAT_EQ(arrow->angle, 45);
    EXPECT_FLOAT_EQ(arrow->angleLine, 0);
    EXPECT_FLOAT_EQ(Rotation(), 45);
}

TEST_F(ItemArrowTest, SetAngleClampsToTheScale) {
    Make(45, -45, 45);
    struct Case {
        float in, angle, line, rotation;
    };
    // The scale runs downwards here, from 45 to -45, a span of 90 degrees. An input of -22.5 lies
    // 67.5 degrees from rest, so the line is 67.5 / 90 = 0.75, and the rotation reads 360 - 22.5 =
    // 337.5.
    for (Case c :
         {Case{50, 45, 0, 45}, Case{-60, -45, 1, 315}, Case{0, 0, 0.5f, 0}, Case{-22.5f, -22.5f, 0.75f, 337.5f}}) {
        arrow->SetAngle(c.in);
        EXPECT_FLOAT_EQ(arrow->angle, c.angle) << c.in;
        EXPECT_FLOAT_EQ(arrow->angleLine, c.line) << c.in;
        EXPECT_FLOAT_EQ(Rotation(), c.rotation) << c.in;
    }
}

TEST_F(ItemArrowTest, AddAngleZeroAtRestStaysAtRest) {
    Make(45, -45, 45);
    arrow->AddAngle(0);
    EXPECT_FLOAT_EQ(arrow->angleLine, 0);
    arrow->AddAngle(9);  // above rest: clamped back
    EXPECT_FLOAT_EQ(arrow->angle, 45);
    // The clamped step before this left the arrow at 45, so -9 gives 36, a tenth of the 90-degree
    // span.
    arrow->AddAngle(-9);
    EXPECT_FLOAT_EQ(arrow->angleLine, 0.1f);
}

TEST_F(ItemArrowTest, ToDefaultTakesTheReportedAngleUnclamped) {
    Make(0, -90, -10);
    arrow->SetAngle(-60);
    arrow->ToDefault();
    s.t.Seconds(0.05);
    EXPECT_FLOAT_EQ(arrow->angle, -60) << "the angle changes only when the swing arrives";
    s.t.Seconds(0.1);
    // The swing to -10 ends with the angle as the rotation reports it, 350, and no clamp follows.
    // The line is then 350 / 90, about 3.89, outside the usual 0 to 1.
    EXPECT_NEAR(arrow->angle, 350, 1e-3);
    EXPECT_NEAR(arrow->angleLine, 350.0f / 90.0f, 1e-4);
    EXPECT_NEAR(Rotation(), 350, 1e-3);
}

TEST_F(ItemArrowTest, ToDefaultOnThePositiveSideLandsOnIt) {
    Make(45, -45, 45);
    arrow->SetAngle(-30);
    arrow->ToDefault();
    // A default of 45 reads the same as a rotation, so here the angle ends on the scale and the
    // line returns to 0.
    s.t.Seconds(0.12);
    EXPECT_NEAR(arrow->angle, 45, 1e-3);
    EXPECT_NEAR(arrow->angleLine, 0, 1e-5);
}

}  // namespace
}  // namespace ecto
