// How the portrait layout sits on screens of every shape: fitted into the safe area and centred
// in it, the pixel mapping round-tripping, and a safe area that would leave next to nothing of
// the screen (a backend's bad reading) ignored rather than shrinking the app to a speck.
#include "platform/core/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace ecto {
namespace {

struct ScreenCase {
    const char* what;
    int w, h;
    ScreenInsets safe;
    float x, y, width;  // the viewport expected, pixels
    float cover;        // how far the layout is scaled to reach every edge
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.what; }

TEST(ScreenTest, TheLayoutFitsTheSafeAreaCentredInIt) {
    const ScreenCase cases[] = {
        {"the reference shape", 540, 960, {}, 0, 0, 540, 1},
        {"a tall phone", 390, 844, {}, 0, 75.33f, 390, 844.0f / 693.33f},
        {"a tall phone with a notch and a home bar", 390, 844, {0, 47, 0, 34}, 0, 81.83f, 390, 428.5f / 346.67f},
        {"a phone on its side with the notch on the left",
         844,
         390,
         {47, 0, 34, 21},
         324.7f,
         0,
         207.6f,
         428.5f / 103.78f},
        {"a wide desktop window", 1366, 768, {}, 467, 0, 432, 1366.0f / 432},
        {"insets that leave nothing across are ignored", 390, 844, {200, 0, 190, 0}, 0, 75.33f, 390, 1.2173f},
        {"negative and NaN insets count as none", 390, 844, {-5, std::nanf(""), -1, -1}, 0, 75.33f, 390, 1.2173f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c);
        Screen s;
        s.SetSize(c.w, c.h);
        s.SetSafeArea(c.safe);
        EXPECT_NEAR(s.ViewportX(), c.x, 0.1);
        EXPECT_NEAR(s.ViewportY(), c.y, 0.1);
        EXPECT_NEAR(s.ViewportW(), c.width, 0.1);
        EXPECT_NEAR(s.ViewportH() / s.ViewportW(), 1920.0 / 1080.0, 1e-4);
        EXPECT_NEAR(s.CoverScale(), c.cover, 0.01);
        // The layout's centre and a corner map to pixels and back.
        for (Vec2 world : {Vec2{0, 0}, Vec2{-540, 960}}) {
            const Vec2 back = s.ScreenToWorld(s.WorldToScreen(world));
            EXPECT_NEAR(back.x, world.x, 0.01);
            EXPECT_NEAR(back.y, world.y, 0.01);
        }
    }
}

}  // namespace
}  // namespace ecto
