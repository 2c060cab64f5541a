// The wing scanner as the screen shows it: off, at the peak of the start-up show and live with
// the wings opened wide. Screenshots go to <build>/screenshots/ (look at them after changing the
// scene or its art) and are read back where the LEDs, the wings, the dot and the lamps show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "detectors/models/SceneDeviceSPE.h"
#include "platform/core/Math.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/detectors/SpeTestScene.h"
#include "tests/support/ScreenShot.h"

namespace ecto {
namespace {

// A point on the right wing, `d` units below its hinge, with the wing opened `a` degrees.
Vec2 OnRightWing(float a, float d) {
    const float r = a * kDegToRad;
    return {262 + d * std::sin(r), 700 - d * std::cos(r)};
}
Vec2 Led(float a, int i) { return OnRightWing(a, 62 + 42 * static_cast<float>(i)); }

TEST(SceneDetectorSPEScreenshotTest, OffStartingAndLiveShowWhatTheScannerDoes) {
    test::SpeTestScene s;
    s.e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    OffscreenRenderer renderer(s.e);
    ASSERT_TRUE(renderer.IsValid());
    auto shot = [&](const char* name) { return test::TakeShot(renderer, name); };

    const test::Shot off = shot("spe_scanner_off.png");
    ASSERT_TRUE(off.Valid());
    s.Press("Trigger_ButtonClick_OnOff");
    s.t.Seconds(0.5);  // the first blink and the first dot flash at their brightest
    const test::Shot starting = shot("spe_scanner_starting.png");
    s.t.Seconds(3.2);
    s.Press("Trigger_ButtonClick_Wings1");
    s.t.Seconds(0.6);
    const test::Shot live = shot("spe_scanner_live.png");

    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(off.Brightness(Led(0, i)), 250) << "LED " << i << " is dark when off";
        EXPECT_GT(starting.Brightness(Led(17, i)), 450) << "LED " << i << " blinks at the start";
    }
    EXPECT_GT(starting.Brightness({0, 525}), 450) << "the radar's dot flashes";
    EXPECT_LT(off.Brightness({0, 525}), 300);
    // Wide wings stand at 35 degrees where the backdrop showed before.
    EXPECT_GT(live.Brightness(OnRightWing(35, 200)), off.Brightness(OnRightWing(35, 200)) + 40);
    EXPECT_GT(live.Brightness({-262 - 115, 536}), off.Brightness({-262 - 115, 536}) + 40) << "the left wing too";
    EXPECT_GT(live.Brightness({0, 210}), off.Brightness({0, 210}) + 100) << "the power lamp burns";
}

}  // namespace
}  // namespace ecto
