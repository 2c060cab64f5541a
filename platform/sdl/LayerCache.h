#pragma once
// The bottom layers of a frame, drawn once into a texture at output resolution and copied to
// the screen as one opaque picture while they stay the same: a meter's backdrop, body and dial
// are most of a frame's pixels but seldom change, while the needle above them moves every
// frame. The cache holds the frame's black bars and background too, so it is always opaque and
// copying it gives exactly the pixels that drawing its commands would.
//
// It holds a leading run of commands that were unchanged over the last two frames, and only
// when that run covers enough of the output to be worth one full-output copy. It is rebuilt
// when the output size or any command of its run changes, and grown when more of the frame has
// settled. Renderers without render targets simply never cache.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/DrawCommand.h"

namespace ecto {

class LayerCache {
public:
    // A run is cached when it covers this many outputs' worth of pixels (the copy costs one).
    static constexpr float kMinCover = 1.5f;
    // A cached run is grown when the settled commands above it cover this much of the output.
    static constexpr float kGrowCover = 0.25f;

    explicit LayerCache(SDL_Renderer* sdl);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // Readies the cache for a frame and returns how many of its leading commands it holds (0:
    // draw everything). `settled` leading commands were unchanged in this frame and the last.
    size_t Prepare(const FrameSetup& setup, const std::vector<DrawCommand>& commands, size_t settled);
    // Copies the cached layers over the whole output; leaves the clip on the viewport.
    void Draw() const;
    // Copies the cached layers inside one rectangle; leaves the clip on it.
    void DrawRegion(const PixelRect& r) const;
    // Forgets the cached picture (its texture may have been lost with the device).
    void Invalidate() { _run.clear(), _valid = false; }
    int64_t Builds() const { return _builds; }

private:
    bool Build(const FrameSetup& setup, const std::vector<DrawCommand>& commands, size_t count);
    bool Holds(const FrameSetup& setup, const std::vector<DrawCommand>& commands) const;

    SDL_Renderer* _sdl;
    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
    bool _valid = false;
    bool _unsupported = false;
    FrameSetup _setup;
    std::vector<DrawCommand> _run;
    int64_t _builds = 0;
};

}  // namespace ecto
