#pragma once
// The one screenshot probe of the tests: a screenshot of the 1080 x 1920 layout read back and
// addressed in layout units (y up from the centre), whatever its pixel size, and the helper that
// takes one into <build>/screenshots/ (look at those after changing a scene or its art).
//
//   OffscreenRenderer renderer(s.e);
//   const test::Shot off = test::TakeShot(renderer, "emf_meter_off.png");
//   EXPECT_GT(off.Brightness({0, 65}), 450);
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/Canvas.h"
#include "platform/core/Math.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "tests/support/PngImage.h"

namespace ecto::test {

class Shot {
public:
    explicit Shot(const std::string& file) : _png(file) {}
    bool Valid() const { return _png.Valid(); }
    const PngImage& Image() const { return _png; }

    // The pixel showing layout unit (x, y), clamped to the picture.
    Rgb At(Vec2 unit) const {
        const float scale = static_cast<float>(_png.Width()) / Canvas::kReferenceWidth;
        const int x = static_cast<int>(static_cast<float>(_png.Width()) / 2 + unit.x * scale);
        const int y = static_cast<int>(static_cast<float>(_png.Height()) / 2 - unit.y * scale);
        return _png.At(std::clamp(x, 0, _png.Width() - 1), std::clamp(y, 0, _png.Height() - 1));
    }
    int Brightness(Vec2 unit) const {
        const Rgb c = At(unit);
        return c.r + c.g + c.b;
    }
    // The darkest pixel within `reach` units of a point: a thin needle need not cover the exact one.
    int Darkest(Vec2 at, float reach = 6) const {
        int best = 3 * 255;
        for (float dx = -reach; dx <= reach; dx += 2)
            for (float dy = -reach; dy <= reach; dy += 2) best = std::min(best, Brightness({at.x + dx, at.y + dy}));
        return best;
    }
    // How much redder than the rest the reddest pixel within `reach` units along the row is: a
    // thin red pointer need not cover the exact one.
    int Reddest(Vec2 at, float reach = 8) const {
        int best = -255;
        for (float dx = -reach; dx <= reach; dx += 2) {
            const Rgb c = At({at.x + dx, at.y});
            best = std::max(best, c.r - (c.g + c.b) / 2);
        }
        return best;
    }

private:
    PngImage _png;
};

// Draws the renderer's engine into <build>/screenshots/<name> and reads it back.
inline Shot TakeShot(OffscreenRenderer& renderer, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ECTO_TEST_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / name).string();
    EXPECT_TRUE(renderer.Screenshot(file)) << file;
    return Shot(file);
}

}  // namespace ecto::test
