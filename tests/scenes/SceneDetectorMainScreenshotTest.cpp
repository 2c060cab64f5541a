// The EMF meter as the screen shows it, switched off and live: screenshots written to
// <build>/screenshots/ (look at them after changing the scene or its art) and read back at the
// points where the LEDs, the needle and the aura display must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "detectors/core/SceneDeviceMainNewNew.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/detectors/EmfTestScene.h"
#include "tests/support/ScreenShot.h"

namespace ecto {
namespace {

// A point on the main needle, `r` units from its pivot, at a reading.
Vec2 OnNeedle(float reading, float r) {
    const float fromUp = 0.9f * reading * kDegToRad;  // clockwise from straight up
    return {r * std::sin(fromUp), 226 + r * std::cos(fromUp)};
}

Vec2 Led(int i) { return {-300.0f + 150.0f * static_cast<float>(i), 65}; }

TEST(SceneDetectorMainScreenshotTest, OffAndLiveShowWhatTheMeterDoes) {
    test::EmfTestScene s;
    s.e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    OffscreenRenderer renderer(s.e);
    ASSERT_TRUE(renderer.IsValid());
    auto& m = s.Controller<SceneDeviceMainNewNew>();

    const test::Shot off = test::TakeShot(renderer, "emf_meter_off.png");
    ASSERT_TRUE(off.Valid());

    s.Press("Trigget_Click_ButtonOnOff");
    s.Press("Trigger_Click_ButtonAuraOnOff");
    s.t.Seconds(2.5);
    m._aura = 1;
    for (int i = 0; i < 20; ++i) {
        m.ArrowAngle(30);  // band 4: four LEDs
        s.t.Frames(1);
    }
    const float reading = m.ArrowAngle();
    const test::Shot live = test::TakeShot(renderer, "emf_meter_live.png");
    ASSERT_TRUE(live.Valid());

    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(off.Brightness(Led(i)), 250) << "LED " << i << " is dark when off";
        if (i < 4)
            EXPECT_GT(live.Brightness(Led(i)), 450) << "LED " << i << " is lit at reading " << reading;
        else
            EXPECT_LT(live.Brightness(Led(i)), 250) << "LED 4 stays dark below 40";
    }
    // The needle rests on -50 when off and points at the reading when live.
    EXPECT_LT(off.Darkest(OnNeedle(-50, 250)), 200);
    EXPECT_GT(off.Darkest(OnNeedle(reading, 250)), 300) << "the dial is bare where the live needle will be";
    EXPECT_LT(live.Darkest(OnNeedle(reading, 250)), 200);
    // The aura display lights green with the aura switched on.
    const test::Rgb auraOff = off.At({-60, -160}), auraOn = live.At({-60, -160});
    EXPECT_GT(auraOn.g, auraOff.g + 40);
    // The power button shows its active look: brighter in its centre.
    EXPECT_GT(live.Brightness({0, -400}), off.Brightness({0, -400}));
}

}  // namespace
}  // namespace ecto
