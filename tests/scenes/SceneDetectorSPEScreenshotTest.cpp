// The wing scanner as the screen shows it: off, at the peak of the start-up show and live with
// the wings opened wide. Screenshots go to <build>/screenshots/ (look at them after changing the
// scene or its art) and are read back where the LEDs, the wings, the dot and the lamps show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
Vec2 Led(float a, int i) { return OnRightWing(a, 50 + 34 * static_cast<float>(i)); }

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

// At the widest opening (90 degrees: wide wings with a ghost detected) both wings, their LEDs
// and the LEDs' glows stay inside the screen's 1080 units (once a tip reached x = 556 and the
// outer glow 589).
TEST(SceneDetectorSPEScreenshotTest, AtTheWidestOpeningTheWholeWingStaysOnScreen) {
    test::SpeTestScene s;
    s.e.SetAssetRoot(ECTO_TEST_ASSET_DIR);
    OffscreenRenderer renderer(s.e);
    ASSERT_TRUE(renderer.IsValid());
    s.scanner->Item_Wings->RotateTo(0.1f, 90);
    s.t.Seconds(0.2);
    ASSERT_NEAR(s.RightWing(), 90, 1e-3);
    // The farthest x of a sprite's picture, its corners taken through its object's transform.
    auto reach = [&](const SceneObject& o) {
        const SpriteRenderer* sr = o.Get<SpriteRenderer>();
        const Vec2 size = sr->size.x > 0 ? sr->size : renderer.Sizer()(sr->sprite);
        EXPECT_GT(size.x, 0) << sr->sprite << " has no picture";
        float far = 0;
        for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}})
            far = std::max(far, std::abs(o.transform.WorldMatrix().Apply((corner - sr->pivot) * size).x));
        return far;
    };
    for (const char* side : {"ItemWing_Left", "ItemWing_Right"}) {
        SceneObject& wing = s.Object(side);
        EXPECT_LE(reach(*wing.FindChild("Wing")), 540) << side;
        for (const Ref<ItemDiod>& led : wing.Get<ItemWing>()->arrayDiods) {
            EXPECT_LE(reach(led->Object()), 540) << led->Object().Path();
            EXPECT_LE(reach(led->SR_DiodGlow->Object()), 540) << led->Object().Path() << "'s glow";
        }
    }
    test::TakeShot(renderer, "spe_scanner_widest.png");
}

}  // namespace
}  // namespace ecto
