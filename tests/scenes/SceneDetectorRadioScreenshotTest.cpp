// The radio scanner as the screen shows it: off, in its start-up show, and live at a low and a
// high reading. Screenshots go to <build>/screenshots/ (look at them after changing the scene or
// its art) and are read back where the pointer, the dial's light and the diodes must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "detectors/models/SceneDeviceRadio.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/SkinScene.h"

namespace ecto {
namespace {

// A point on the pointer, 80 units below the middle of the scale, at a reading.
Vec2 OnPointer(float reading) { return {-396.5f + 7.93f * reading, 480}; }
constexpr Vec2 kScaleLight{-200, 640};  // bare ivory between the labels
constexpr Vec2 kPower{0, 300}, kLeftDiode{-300, 300}, kRightDiode{300, 300};

class SceneDetectorRadioScreenshotTest : public ::testing::Test {
protected:
    test::SkinScene s{{.skin = "DetectorRadio", .art = true}};
    SceneDeviceRadio& r = s.Controller<SceneDeviceRadio>();
    OffscreenRenderer renderer{s.e};

    test::Shot Take(const std::string& name) { return test::TakeShot(renderer, name); }
    // Live, with the reading held at `percent` for a moment.
    void HoldAt(float percent) {
        for (int i = 0; i < 20; ++i) {
            r._percentage = percent;
            r._arrowRotation = 0;
            s.Frames(1);
        }
    }
};

TEST_F(SceneDetectorRadioScreenshotTest, OffStartingLowAndHigh) {
    ASSERT_TRUE(renderer.IsValid());
    s.Seconds(1);  // the pointer's way home from the first Init
    const test::Shot off = Take("radio_scanner_off.png");
    ASSERT_TRUE(off.Valid());

    s.Press("Trigget_Click_ButtonOnOff");
    s.Seconds(0.5);  // the yellow diodes at their first blink's peak
    const test::Shot starting = Take("radio_scanner_start.png");

    s.Seconds(3.2);
    HoldAt(15);
    const float low = r._percentage;
    const test::Shot liveLow = Take("radio_scanner_live_low.png");
    HoldAt(90);
    const float high = r._percentage;
    const test::Shot liveHigh = Take("radio_scanner_live_high.png");

    // The pointer rests on the scale's 0 when off and shows the reading when live.
    EXPECT_GT(off.Reddest(OnPointer(0)), 110);
    EXPECT_LT(off.Reddest(OnPointer(high)), 80) << "the scale is bare where the high pointer will be";
    EXPECT_GT(liveLow.Reddest(OnPointer(low)), 110) << low;
    EXPECT_GT(liveHigh.Reddest(OnPointer(high)), 110) << high;
    EXPECT_LT(liveHigh.Reddest(OnPointer(low)), 80);
    // The dial is lit once live; the power button glows from the switch-on.
    EXPECT_GT(liveLow.Brightness(kScaleLight), off.Brightness(kScaleLight) + 60);
    EXPECT_GT(starting.Brightness(kPower), off.Brightness(kPower) + 40);
    // The yellow diodes flash in the show.
    EXPECT_GT(starting.Brightness(kLeftDiode), off.Brightness(kLeftDiode) + 150);
    EXPECT_GT(starting.Brightness(kRightDiode), off.Brightness(kRightDiode) + 150);
    // High up, the direction diode has taken over its socket: green on the right or red on the left.
    const test::Rgb socket = liveHigh.At(r._aura > 0 ? kRightDiode : kLeftDiode);
    if (r._aura > 0) {
        EXPECT_GT(socket.g, socket.r) << "the green diode on the right";
    } else {
        EXPECT_GT(socket.r, socket.g + 30) << "the red diode on the left";
    }
}

}  // namespace
}  // namespace ecto
