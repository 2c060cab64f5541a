#pragma once
// Pictures the SDL tests paint for themselves: a colour function over the pixels, saved as PNG.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <functional>

namespace ecto::test {

// A picture made of a colour function over its pixels (ARGB).
inline void WritePng(const std::filesystem::path& file, int w, int h,
                     const std::function<Uint32(int x, int y)>& colour) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

}  // namespace ecto::test
