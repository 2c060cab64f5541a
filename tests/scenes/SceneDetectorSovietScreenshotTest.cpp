// The Soviet meter as the screen shows it: off, in its start-up show, and live at a low and a
// high reading. Screenshots go to <build>/screenshots/ (look at them after changing the scene or
// its art) and are read back where the lamps and the needle must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "detectors/models/SceneDeviceSoviet.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

Vec2 Lamp(int i) { return {-400.0f + 100.0f * static_cast<float>(i), -10}; }

// A point on the needle, 200 units from the dial's centre, at a needle angle (clockwise from up).
Vec2 OnNeedle(float angle) {
    const float a = angle * kDegToRad;
    return {200 * std::sin(a), 420 + 200 * std::cos(a)};
}

class SceneDetectorSovietScreenshotTest : public ::testing::Test {
protected:
    test::SkinScene s{{.skin = "DetectorSoviet", .art = true}};
    SceneDeviceSoviet& m = s.Controller<SceneDeviceSoviet>();
    OffscreenRenderer renderer{s.e};

    test::Shot Take(const std::string& name) { return test::TakeShot(renderer, name); }
    // Live, with the reading held at `percent` for a moment so the lamps have faded in.
    void HoldAt(float percent) {
        for (int i = 0; i < 20; ++i) {
            m._currentPercent = percent;
            m._arrowRotation = 0;
            s.Frames(1);
        }
    }
};

TEST_F(SceneDetectorSovietScreenshotTest, OffStartingLowAndHigh) {
    ASSERT_TRUE(renderer.IsValid());
    const test::Shot off = Take("soviet_meter_off.png");
    ASSERT_TRUE(off.Valid());

    s.Press("Trigger_ButtonClick_OnOff");
    s.Seconds(0.45);  // lamp 4 is at its first flash's peak, lamp 8 still waits
    const test::Shot starting = Take("soviet_meter_start.png");

    s.Seconds(2);
    HoldAt(10);
    const float low = m._realAngle;
    const test::Shot liveLow = Take("soviet_meter_live_low.png");
    HoldAt(95);
    const float high = m._realAngle;
    const test::Shot liveHigh = Take("soviet_meter_live_high.png");

    for (int i = 0; i < 9; ++i) EXPECT_LT(off.Brightness(Lamp(i)), 250) << "lamp " << i << " is dark when off";
    EXPECT_GT(starting.Brightness(Lamp(4)), 450) << "lamp 4 flashes in the wave";
    EXPECT_LT(starting.Brightness(Lamp(8)), 250);
    // Reading 10 is 24.5 degrees of travel: one lamp. Reading 95: nine lamps but the last.
    EXPECT_GT(liveLow.Brightness(Lamp(0)), 450);
    EXPECT_LT(liveLow.Brightness(Lamp(1)), 250);
    for (int i = 0; i < 8; ++i) EXPECT_GT(liveHigh.Brightness(Lamp(i)), 450) << "lamp " << i;
    EXPECT_LT(liveHigh.Brightness(Lamp(8)), 250) << "the ninth lamp waits for more than 235 degrees";

    // The needle rests on the scale's 0 when off and points at the reading when live.
    EXPECT_LT(off.Darkest(OnNeedle(-120)), 150);
    EXPECT_GT(off.Darkest(OnNeedle(high)), 300) << "the dial is bare where the high needle will be";
    EXPECT_LT(liveLow.Darkest(OnNeedle(low)), 150);
    EXPECT_LT(liveHigh.Darkest(OnNeedle(high)), 150);
    // The power toggle shows its red lamp when on.
    EXPECT_GT(liveHigh.Brightness({0, -358}), off.Brightness({0, -358}) + 60);
}

}  // namespace
}  // namespace ecto
