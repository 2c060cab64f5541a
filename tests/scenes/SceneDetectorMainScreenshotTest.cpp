// The EMF meter as the screen shows it, switched off and live: screenshots written to
// <build>/screenshots/ (look at them after changing the scene or its art) and read back at the
// points where the LEDs, the needle and the aura display must show.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "detectors/core/SceneDeviceMainNewNew.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/detectors/EmfTestScene.h"
#include "tests/support/PngImage.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

// A screenshot read back, addressed in layout units.
class Shot {
public:
    explicit Shot(const std::string& file) : _png(file) {}
    bool Valid() const { return _png.Valid(); }
    // The pixel showing layout unit (x, y): 540 x 960 pixels show the 1080 x 1920 layout at half scale.
    test::Rgb At(Vec2 unit) const {
        const int x = std::clamp(static_cast<int>(270 + unit.x / 2), 0, _png.Width() - 1);
        const int y = std::clamp(static_cast<int>(480 - unit.y / 2), 0, _png.Height() - 1);
        return _png.At(x, y);
    }
    int Brightness(Vec2 unit) const {
        const test::Rgb c = At(unit);
        return c.r + c.g + c.b;
    }

private:
    test::PngImage _png;
};

// The darkest pixel within a few units of a point: a thin needle need not cover the exact one.
int Darkest(const Shot& shot, Vec2 at) {
    int best = 3 * 255;
    for (float dx = -6; dx <= 6; dx += 2)
        for (float dy = -6; dy <= 6; dy += 2) best = std::min(best, shot.Brightness({at.x + dx, at.y + dy}));
    return best;
}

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
    const fs::path dir = fs::path(ECTO_TEST_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    auto& m = s.Controller<SceneDeviceMainNewNew>();

    const std::string offFile = (dir / "emf_meter_off.png").string();
    ASSERT_TRUE(renderer.Screenshot(offFile));
    Shot off(offFile);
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
    const std::string liveFile = (dir / "emf_meter_live.png").string();
    ASSERT_TRUE(renderer.Screenshot(liveFile));
    Shot live(liveFile);
    ASSERT_TRUE(live.Valid());

    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(off.Brightness(Led(i)), 250) << "LED " << i << " is dark when off";
        if (i < 4)
            EXPECT_GT(live.Brightness(Led(i)), 450) << "LED " << i << " is lit at reading " << reading;
        else
            EXPECT_LT(live.Brightness(Led(i)), 250) << "LED 4 stays dark below 40";
    }
    // The needle rests on -50 when off and points at the reading when live.
    EXPECT_LT(Darkest(off, OnNeedle(-50, 250)), 200);
    EXPECT_GT(Darkest(off, OnNeedle(reading, 250)), 300) << "the dial is bare where the live needle will be";
    EXPECT_LT(Darkest(live, OnNeedle(reading, 250)), 200);
    // The aura display lights green with the aura switched on.
    const test::Rgb auraOff = off.At({-60, -160}), auraOn = live.At({-60, -160});
    EXPECT_GT(auraOn.g, auraOff.g + 40);
    // The power button shows its active look: brighter in its centre.
    EXPECT_GT(live.Brightness({0, -400}), off.Brightness({0, -400}));
}

}  // namespace
}  // namespace ecto
