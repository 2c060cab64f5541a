#include "platform/sdl/SurfaceShrink.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ecto {

namespace {

// For each output pixel along one axis: the first source pixel under it and the share of the
// output pixel each source pixel from there covers (weights sum to 1).
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] weights per output pixel, one after another
};

Taps MakeTaps(int from, int to) {
    Taps t;
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double x0 = i * scale, x1 = (i + 1) * scale;
        const int a = static_cast<int>(std::floor(x0)), b = std::min(from, static_cast<int>(std::ceil(x1)));
        t.first.push_back(a);
        t.count.push_back(b - a);
        for (int j = a; j < b; ++j)
            t.weights.push_back(static_cast<float>((std::min<double>(j + 1, x1) - std::max<double>(j, x0)) / scale));
    }
    return t;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

}  // namespace

SDL_Surface* ShrinkSurface(const SDL_Surface* source, int width, int height) {
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888 || width < 1 || height < 1 || width > source->w ||
        height > source->h)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const Taps across = MakeTaps(source->w, width), down = MakeTaps(source->h, height);
    // Across first, into rows of (r, g, b, alpha). Channels are averaged as they stand, not
    // weighted by alpha: that is what the GPU's linear filter does with the same picture, so a
    // copy shrunk by exactly two equals the original sampled by the GPU.
    std::vector<float> rows(static_cast<size_t>(source->h) * width * 4);
    for (int y = 0; y < source->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                         static_cast<ptrdiff_t>(y) * source->pitch);
        float* row = &rows[static_cast<size_t>(y) * width * 4];
        size_t w = 0;
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < across.count[x]; ++k, ++w) {
                const Uint32 p = in[across.first[x] + k];
                const float weight = across.weights[w];
                acc[3] += static_cast<float>(p >> 24) * weight;
                acc[0] += static_cast<float>((p >> 16) & 255) * weight;
                acc[1] += static_cast<float>((p >> 8) & 255) * weight;
                acc[2] += static_cast<float>(p & 255) * weight;
            }
            std::copy(acc, acc + 4, row + x * 4);
        }
    }
    size_t w = 0;
    for (int y = 0; y < height; ++y) {
        auto* dst =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
        const size_t firstWeight = w;
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            w = firstWeight;
            for (int k = 0; k < down.count[y]; ++k, ++w) {
                const float* p = &rows[(static_cast<size_t>(down.first[y] + k) * width + x) * 4];
                const float weight = down.weights[w];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * weight;
            }
            auto channel = [&](int c) -> Uint32 { return ToByte(acc[c]); };
            dst[x] = channel(3) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
    return out;
}

}  // namespace ecto
