#pragma once
// A PNG read back as RGBA bytes, for tests that check screenshots, share cards and built
// pictures pixel by pixel. An unreadable file gives an image that is not Valid().
#include <SDL.h>
#include <SDL_image.h>

#include <ostream>
#include <string>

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
    explicit PngImage(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded) _s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~PngImage() { SDL_FreeSurface(_s); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    bool Valid() const { return _s != nullptr; }
    int Width() const { return _s ? _s->w : 0; }
    int Height() const { return _s ? _s->h : 0; }
    // The pixel at (x, y), counted from the top left; the caller keeps it inside the image.
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* _s = nullptr;
};

}  // namespace ecto::test
