/*
 * Decides for each frame how many leading commands can come from a stored picture, and draws that
 * picture when needed. Prepare comes first: it keeps the run, extends it through Build or drops
 * it. If it returns more than 0, the caller copies the picture with Draw or DrawRegion and issues
 * the remaining commands on top.
 */
#include "platform/sdl/LayerCache.h"

#include <SDL.h>

#include <algorithm>

namespace ecto {

namespace {
// Pixels a run of commands touches, each counted at most once over the viewport.
float Cover(const std::vector<DrawCommand>& commands, size_t from, size_t to, float viewArea) {
    float sum = 0;
    for (size_t i = from; i < to; ++i) sum += std::min(commands[i].Area(), viewArea);
    return sum;
}
}  // namespace

LayerCache::LayerCache(SDL_Renderer* sdl) : _sdl(sdl) {
    _run.reserve(1024);
    _unsupported = !SDL_RenderTargetSupported(sdl);
}

LayerCache::~LayerCache() {
    if (_texture) SDL_DestroyTexture(_texture);
}

// The size test comes first because std::equal reads as many commands as the run holds.
bool LayerCache::Holds(const FrameSetup& setup, const std::vector<DrawCommand>& commands) const {
    return _valid && setup == _setup && commands.size() >= _run.size() &&
           std::equal(_run.begin(), _run.end(), commands.begin());
}

size_t LayerCache::Prepare(const FrameSetup& setup, const std::vector<DrawCommand>& commands, size_t settled) {
    if (_unsupported) return 0;
    const bool holds = Holds(setup, commands);
    const size_t cached = holds ? _run.size() : 0;
    const float viewArea = static_cast<float>(setup.viewW) * static_cast<float>(setup.viewH);
    settled = std::min(settled, commands.size());
    // Only commands beyond the held run count. For a viewport of 500 by 800, a first build needs
    // 600000 covered pixels, and growing a held run needs 100000.
    if (settled > cached && Cover(commands, cached, settled, viewArea) >= (holds ? kGrowCover : kMinCover) * viewArea &&
        Build(setup, commands, settled))
        return settled;
    if (holds) return cached;
    Invalidate();
    return 0;
}

bool LayerCache::Build(const FrameSetup& setup, const std::vector<DrawCommand>& commands, size_t count) {
    if (!_texture || _width != setup.width || _height != setup.height) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture =
            SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, setup.width, setup.height);
        _width = setup.width;
        _height = setup.height;
        if (!_texture) {
            // Without a target texture every frame is simply drawn in full.
            _unsupported = true;
            Invalidate();
            return false;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(_sdl, _texture) != 0) {
        Invalidate();
        return false;
    }
    // The background goes in first, so blended commands mix with the same pixels as on the output.
    setup.Issue(_sdl);
    CommandClip clip(_sdl, setup);
    for (size_t i = 0; i < count; ++i) clip.Issue(commands[i]);
    // Building ends with the default target set, so a caller drawing into a texture of its own has
    // to bind it after Prepare.
    SDL_SetRenderTarget(_sdl, nullptr);
    _setup = setup;
    _run.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count));
    _valid = true;
    ++_builds;
    return true;
}

// Does not check for a held picture, so it relies on Prepare having returned more than 0 for this
// frame.
void LayerCache::Draw() const {
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_RenderCopy(_sdl, _texture, nullptr, nullptr);
    const SDL_Rect view{_setup.viewX, _setup.viewY, _setup.viewW, _setup.viewH};
    SDL_RenderSetClipRect(_sdl, &view);
}

}  // namespace ecto

namespace ecto {

void LayerCache::DrawRegion(const PixelRect& r) const {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(_sdl, &rect);
    // Source and destination are the same rectangle because the texture has the output's size, so
    // pixels are copied one to one.
    SDL_RenderCopy(_sdl, _texture, &rect, &rect);
}

}  // namespace ecto
