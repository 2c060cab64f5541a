#pragma once
// A picture read back as RGBA bytes, row 0 at the top: the one PNG loader of the tests and
// benchmarks, for screenshots, share cards and built art checked pixel by pixel, and (through
// FromSurface) for a renderer's picture compared with a file or with another renderer's. An
// unreadable file gives a picture that is not Valid().
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace ecto::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class PngImage {
public:
    PngImage() = default;
    explicit PngImage(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        *this = FromSurface(loaded);
        SDL_FreeSurface(loaded);
    }
    // A copy of a surface in any pixel format (a renderer's screen, say).
    static PngImage FromSurface(SDL_Surface* surface) {
        PngImage image;
        SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (!rgba) return image;
        image._width = rgba->w;
        image._height = rgba->h;
        image._rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            std::copy(row, row + rgba->w * 4, image._rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        return image;
    }

    bool Valid() const { return !_rgba.empty(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The pixel at (x, y), counted from the top left; the caller keeps it inside the picture.
    const uint8_t* Rgba(int x, int y) const {
        return &_rgba[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = Rgba(x, y);
        return {p[0], p[1], p[2]};
    }
    uint8_t Alpha(int x, int y) const { return Rgba(x, y)[3]; }

    // The largest difference of any colour channel between two pictures; 256 when their sizes
    // differ (or either is missing).
    static int MaxDifference(const PngImage& a, const PngImage& b) {
        if (!a.Valid() || a._width != b._width || a._height != b._height) return 256;
        int worst = 0;
        for (size_t i = 0; i < a._rgba.size(); ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(int{a._rgba[i]} - int{b._rgba[i]}));
        return worst;
    }

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _rgba;
};

}  // namespace ecto::test
