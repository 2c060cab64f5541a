#include "platform/sdl/SdlBridgeHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/bridge/JavaBridge.h"
#include "platform/core/Engine.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace ecto {

namespace {
constexpr int kShakePixels = 8;
// Reference units, on a 1920-unit-high screen: as tall as the bottom ad banner, which the card
// should not show.
constexpr float kCaptionStripUnits = 150;
constexpr float kCaptionTextUnits = 44;  // the caption's text size
constexpr float kCaptionPadUnits = 40;   // from the card's left and right edges
}  // namespace

struct SdlBridgeHost::Shake {
    SDL_Window* window = nullptr;
    int x = 0, y = 0;  // where the window was
    double until = -1;
    bool Active() const { return until >= 0; }
};

std::unique_ptr<SdlBridgeHost> SdlBridgeHost::ForWindow(Engine& engine, Window& window) {
    return std::unique_ptr<SdlBridgeHost>(new SdlBridgeHost(engine, &window, nullptr));
}

std::unique_ptr<SdlBridgeHost> SdlBridgeHost::ForOffscreen(Engine& engine, OffscreenRenderer& offscreen) {
    return std::unique_ptr<SdlBridgeHost>(new SdlBridgeHost(engine, nullptr, &offscreen));
}

SdlBridgeHost::SdlBridgeHost(Engine& engine, Window* window, OffscreenRenderer* offscreen)
    : _engine(engine), _bridge(JavaBridge::Of(engine)), _window(window), _offscreen(offscreen) {
    _bridge.SetHost(this);
    if (!_window) return;
    _shake = std::make_shared<Shake>();
    _shake->window = _window->Handle();
    // Moves the window a little every frame while it shakes, and puts it back at the end.
    std::weak_ptr<Shake> weak = _shake;
    Engine* e = &_engine;
    _engine.AddInputPhase([weak, e] {
        auto s = weak.lock();
        if (!s || !s->Active()) return;
        if (e->GetClock().Time() >= s->until) {
            SDL_SetWindowPosition(s->window, s->x, s->y);
            s->until = -1;
            return;
        }
        const int dx = (e->Frame() % 2 == 0) ? kShakePixels : -kShakePixels;
        SDL_SetWindowPosition(s->window, s->x + dx, s->y);
    });
}

SdlBridgeHost::~SdlBridgeHost() {
    if (_bridge.Host() == this) _bridge.SetHost(nullptr);
    if (_shake && _shake->Active()) SDL_SetWindowPosition(_shake->window, _shake->x, _shake->y);
    if (_controller) SDL_GameControllerClose(_controller);
    if (_controllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// ---- the share card --------------------------------------------------------------------------

void SdlBridgeHost::DrawCaption(Renderer& renderer, SDL_Renderer* sdl, const std::vector<std::string>& caption) {
    if (caption.empty()) return;
    const Screen& target = renderer.Target();
    const float ppu = target.PixelsPerUnit();
    const float stripH = std::round(kCaptionStripUnits * ppu);
    const float x0 = target.ViewportX(), w = target.ViewportW();
    const float y0 = target.ViewportY() + target.ViewportH() - stripH;
    const SDL_FRect strip{x0, y0, w, stripH};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 8, 10, 14, 255);
    SDL_RenderFillRectF(sdl, &strip);
    const int px = std::max(10, static_cast<int>(std::lround(kCaptionTextUnits * ppu)));
    const float pad = std::round(kCaptionPadUnits * ppu);
    for (size_t i = 0; i < caption.size(); ++i) {
        const bool first = i == 0, last = i + 1 == caption.size() && caption.size() > 1;
        const TextCache::Rendered& r = renderer.Texts().Get(caption[i], px, first, 0, TextAlign::Left);
        if (!r.texture) continue;
        float x = x0 + (w - static_cast<float>(r.width)) / 2;
        if (first) x = x0 + pad;
        if (last) x = x0 + w - pad - static_cast<float>(r.width);
        const SDL_FRect dst{std::round(x), std::round(y0 + (stripH - static_cast<float>(r.height)) / 2),
                            static_cast<float>(r.width), static_cast<float>(r.height)};
        SDL_SetTextureColorMod(r.texture, 235, 240, 230);
        SDL_SetTextureAlphaMod(r.texture, 255);
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(sdl, r.texture, nullptr, &dst);
    }
}

bool SdlBridgeHost::SaveScreenCard(int fd, const std::string& pngPath, const std::vector<std::string>& caption) {
    Renderer* renderer = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (_window) {
        renderer = &_window->GetRenderer();
        sdl = SDL_GetRenderer(_window->Handle());
    } else if (_offscreen) {
        renderer = _offscreen->GetRenderer();
        sdl = _offscreen->SdlRenderer();
    }
    if (!renderer || !sdl) {
        _engine.GetLog().Warn("Share card " + pngPath + " not written: nothing draws the screen");
        return false;
    }
    // The frame as the user sees it; the window's next frame draws over it, unpresented.
    renderer->Draw();
    DrawCaption(*renderer, sdl, caption);
    return renderer->SavePngTo(fd, pngPath);
}

// ---- clipboard and vibration -----------------------------------------------------------------

bool SdlBridgeHost::SetClipboardText(const std::string& text) {
    if (!_window) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        _engine.GetLog().Warn(std::string("Clipboard not set: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBridgeHost::RumbleController(int milliseconds) {
    if (!_controllerSystem) _controllerSystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_controllerSystem) return false;
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    for (int i = 0; !_controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    // Kept open: closing the last handle of a controller stops its rumble at once.
    return _controller && SDL_GameControllerRumble(_controller, 0xC000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
}

bool SdlBridgeHost::ShakeWindow(int milliseconds) {
    if (!_shake) return false;
    const Uint32 flags = SDL_GetWindowFlags(_shake->window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return false;
    if (!_shake->Active()) SDL_GetWindowPosition(_shake->window, &_shake->x, &_shake->y);
    _shake->until = _engine.GetClock().Time() + milliseconds / 1000.0;
    return true;
}

std::string SdlBridgeHost::Vibrate(int milliseconds) {
    if (!_window) return {};
    if (RumbleController(milliseconds)) return "controller";
    if (ShakeWindow(milliseconds)) return "window";
    return {};
}

}  // namespace ecto
