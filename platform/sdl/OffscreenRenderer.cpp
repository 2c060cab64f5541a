/*
 * Builds a software renderer over a memory surface and runs the shared Renderer on it. Create and
 * Destroy handle the surface, SDL renderer and Renderer as one set, which Resize replaces whole.
 * The engine keeps one sizer throughout.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/sdl/Renderer.h"

namespace ecto {

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height) : _engine(engine) {
    // Looks up the renderer at each call, and gives a zero size while there is none.
    _sizer = [this](const std::string& sprite) { return _renderer ? _renderer->Sizer()(sprite) : Vec2{}; };
    Create(width, height);
    _engine.Ui().SetSpriteSizer(_sizer);
}

OffscreenRenderer::~OffscreenRenderer() {
    // The sizer captures this object, so the engine must drop it before the object goes.
    _engine.Ui().SetSpriteSizer({});
    Destroy();
}

bool OffscreenRenderer::Create(int width, int height) {
    // SDL reads this hint when a texture is created, so it is set before the Renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    _engine.GetScreen().SetSize(width, height);
    _surface =
        SDL_CreateRGBSurfaceWithFormat(0, width > 0 ? width : 1, height > 0 ? height : 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _sdl = SDL_CreateSoftwareRenderer(_surface);
    if (!_sdl) {
        _engine.GetLog().Warn(std::string("Offscreen renderer unavailable: ") + SDL_GetError());
        Destroy();
        return false;
    }
    _renderer = std::make_unique<Renderer>(_engine, _sdl);
    return true;
}

void OffscreenRenderer::Destroy() {
    // Users go before what they use: the Renderer draws through the SDL renderer, which writes to
    // the surface.
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_surface) SDL_FreeSurface(_surface);
    _sdl = nullptr;
    _surface = nullptr;
}

void OffscreenRenderer::Resize(int width, int height) {
    Destroy();
    Create(width, height);
}

void OffscreenRenderer::Draw() {
    if (_renderer) _renderer->Draw();
}

bool OffscreenRenderer::Screenshot(const std::string& pngPath) {
    if (!_renderer) {
        _engine.GetLog().Warn("Screenshot " + pngPath + " failed: no offscreen renderer");
        return false;
    }
    _renderer->Draw();
    return _renderer->SavePng(pngPath);
}

}  // namespace ecto
