// The simulated shake of a desktop without an accelerometer: holding S jitters z around -1,
// a right-button drag tilts x and y by how far it went, and letting go returns to rest.
#include "platform/sdl/Accelerometer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "platform/core/Log.h"

namespace ecto {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Right(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

constexpr Vec3 kRest{0, 0, -1};

TEST(AccelerometerTest, HoldingSShakesAroundRest) {
    Log log;
    log.SetEcho(false);
    Accelerometer a(log, false);
    EXPECT_EQ(a.Read(), kRest);
    a.Handle(Key(SDL_KEYDOWN, SDLK_s));
    std::set<float> zs;
    for (int i = 0; i < 60; ++i) {
        Vec3 v = a.Read();
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
        EXPECT_GE(v.z, -1 - Accelerometer::kShakeAmplitude);
        EXPECT_LE(v.z, -1 + Accelerometer::kShakeAmplitude);
        zs.insert(v.z);
    }
    EXPECT_GT(zs.size(), 50u) << "a shake changes from frame to frame";
    EXPECT_LT(*zs.begin(), -1.15f);
    EXPECT_GT(*zs.rbegin(), -0.85f);
    a.Handle(Key(SDL_KEYUP, SDLK_s));
    EXPECT_EQ(a.Read(), kRest);
}

TEST(AccelerometerTest, ARightDragTiltsByItsOffset) {
    Log log;
    log.SetEcho(false);
    Accelerometer a(log, false);
    a.SetWindowSize(540, 960);
    a.Handle(Right(SDL_MOUSEBUTTONDOWN, 100, 700));
    a.Handle(Right(SDL_MOUSEMOTION, 235, 460));  // right by a quarter width, up by a quarter height
    Vec3 v = a.Read();
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    EXPECT_NEAR(v.z, -1, Accelerometer::kShakeAmplitude);
    a.Handle(Right(SDL_MOUSEMOTION, -1000, 5000));  // far off: full tilt, no more
    v = a.Read();
    EXPECT_FLOAT_EQ(v.x, -1);
    EXPECT_FLOAT_EQ(v.y, -1);
    a.Handle(Right(SDL_MOUSEBUTTONUP, -1000, 5000));
    EXPECT_EQ(a.Read(), kRest);
}

}  // namespace
}  // namespace ecto
