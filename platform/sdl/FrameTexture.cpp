/*
 * Compares a frame's commands with those of the last frame drawn, index by index, and gathers the
 * rectangles where they differ. A frame passes through Choose, then Bind if the plan uses the
 * texture, then the caller's drawing, then Finish. Finish stores the setup and commands that the
 * next Choose compares against, so it has to end directly drawn frames too.
 */
#include "platform/sdl/FrameTexture.h"

#include <SDL.h>

namespace ecto {

FrameTexture::FrameTexture(SDL_Renderer* sdl, bool enabled)
    : _sdl(sdl), _enabled(enabled && SDL_RenderTargetSupported(sdl)) {
    _held.reserve(1024);
    _damage.reserve(kMaxRects + 1);
}

FrameTexture::~FrameTexture() {
    if (_texture) SDL_DestroyTexture(_texture);
}

FrameTexture::Plan FrameTexture::Choose(const FrameSetup& setup, const std::vector<DrawCommand>& commands) {
    _damage.clear();
    if (!_enabled || !_drawn || !(setup == _setup) || commands.size() != _held.size()) return Plan::Direct;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i] == _held[i]) continue;
        // Both places are damaged: the new one has to be painted and the old one uncovered.
        Add(commands[i].Bounds());
        Add(_held[i].Bounds());
    }
    // What covers the screen changes pixels outside the layout's viewport too.
    const PixelRect output{0, 0, setup.width, setup.height};
    int64_t area = 0;
    for (PixelRect& r : _damage) area += (r = r.Intersection(output)).Area();
    // The limit itself still passes: on a 1000 by 1000 output, 500000 damaged pixels are redrawn
    // in pieces and 500001 go direct.
    if (static_cast<float>(area) > kMaxDamage * static_cast<float>(output.Area())) return Plan::Direct;
    return _valid ? Plan::Pieces : Plan::Whole;
}

// Overlapping rectangles are joined; past kMaxRects the pair whose join grows least is.
void FrameTexture::Add(PixelRect r) {
    // A join can reach rectangles the smaller one missed, so the scan starts over until nothing
    // meets r.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < _damage.size(); ++i) {
            if (!_damage[i].Meets(r)) continue;
            r = r.Union(_damage[i]);
            _damage.erase(_damage.begin() + static_cast<std::ptrdiff_t>(i));
            joined = true;
            break;
        }
    }
    _damage.push_back(r);
    if (_damage.size() <= kMaxRects) return;
    size_t best = 0;
    int64_t growth = -1;
    for (size_t i = 0; i + 1 < _damage.size(); ++i) {
        // Pixels the join adds that neither rectangle had: 10 by 10 squares at x 0 and x 20 join
        // to 30 by 10, a growth of 100. Only joins with the new rectangle, the last in the list,
        // are weighed.
        const int64_t g = _damage[i].Union(r).Area() - _damage[i].Area() - r.Area();
        if (growth < 0 || g < growth) best = i, growth = g;
    }
    _damage[best] = _damage[best].Union(r);
    _damage.pop_back();
}

bool FrameTexture::Bind(const FrameSetup& setup) {
    _bound = false;
    if (!_enabled) return false;
    if (!_texture || _width != setup.width || _height != setup.height) {
        if (_texture) SDL_DestroyTexture(_texture);
        _valid = false;
        _texture =
            SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, setup.width, setup.height);
        _width = setup.width;
        _height = setup.height;
        if (!_texture) {
            _enabled = false;  // every frame is drawn whole, straight to the output
            return false;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(_sdl, _texture) != 0) return false;
    _bound = true;
    return true;
}

void FrameTexture::Finish(const FrameSetup& setup, const std::vector<DrawCommand>& commands) {
    _setup = setup;
    _held = commands;
    _drawn = true;
    // A frame drawn straight to the output leaves the texture out of date, so the next small
    // change gets Whole before Pieces can be used.
    _valid = _bound;
    if (!_bound) return;
    _bound = false;
    SDL_SetRenderTarget(_sdl, nullptr);
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_RenderCopy(_sdl, _texture, nullptr, nullptr);
}

}  // namespace ecto
