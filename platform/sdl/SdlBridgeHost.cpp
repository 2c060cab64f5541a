#include "platform/sdl/SdlBridgeHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/bridge/JavaBridge.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace ecto {

namespace {
constexpr int kShakePixels = 8;
// Reference units, on a 1920-unit-high screen: as tall as the bottom ad banner, which the card
// should not show.
constexpr float kCaptionBandUnits = 220;  // the caption band's height on the 1920-unit card
constexpr float kCaptionTitleUnits = 64;  // the title's text size
constexpr float kCaptionTextUnits = 40;   // the second line's
constexpr float kCaptionPadUnits = 60;    // from the card's left edge
}  // namespace

// Owned by the host through a shared_ptr, so that the input phase, which is not removed when the
// host goes, can find out that it is gone.
struct SdlBridgeHost::Shake {
    SDL_Window* window = nullptr;
    int x = 0, y = 0;  // where the window was
    // Engine clock time, in seconds, at which the shake ends; a negative value means no shake is
    // running.
    double until = -1;
    bool Active() const { return until >= 0; }
};

// The constructor is private, out of reach of std::make_unique, hence the plain new.
std::unique_ptr<SdlBridgeHost> SdlBridgeHost::ForWindow(Engine& engine, Window& window) {
    return std::unique_ptr<SdlBridgeHost>(new SdlBridgeHost(engine, &window, nullptr));
}

std::unique_ptr<SdlBridgeHost> SdlBridgeHost::ForOffscreen(Engine& engine, OffscreenRenderer& offscreen) {
    return std::unique_ptr<SdlBridgeHost>(new SdlBridgeHost(engine, nullptr, &offscreen));
}

SdlBridgeHost::SdlBridgeHost(Engine& engine, Window* window, OffscreenRenderer* offscreen)
    : _engine(engine), _bridge(JavaBridge::Of(engine)), _window(window), _offscreen(offscreen) {
    _bridge.SetHost(this);
    // An offscreen host keeps _shake null, which is how ShakeWindow and the destructor know there
    // is nothing to move.
    if (!_window) return;
    _shake = std::make_shared<Shake>();
    _shake->window = _window->Handle();
    // Moves the window a little every frame while it shakes, and puts it back at the end.
    std::weak_ptr<Shake> weak = _shake;
    Engine* e = &_engine;
    // Captures the weak pointer and the engine but not this: after the host is destroyed, lock()
    // gives null and the phase does nothing.
    _engine.AddInputPhase([weak, e] {
        auto s = weak.lock();
        if (!s || !s->Active()) return;
        if (e->GetClock().Time() >= s->until) {
            SDL_SetWindowPosition(s->window, s->x, s->y);
            s->until = -1;
            return;
        }
        // The offset is taken from the saved position, not the current one, so the moves never add
        // up: with x at 100, even frames put the window at 108 and odd ones at 92.
        const int dx = (e->Frame() % 2 == 0) ? kShakePixels : -kShakePixels;
        SDL_SetWindowPosition(s->window, s->x + dx, s->y);
    });
}

SdlBridgeHost::~SdlBridgeHost() {
    // Another host may have been installed since; its registration must stay.
    if (_bridge.Host() == this) _bridge.SetHost(nullptr);
    // A shake cut short would leave the window off its place, as the input phase can no longer
    // restore it. The window must therefore still exist here.
    if (_shake && _shake->Active()) SDL_SetWindowPosition(_shake->window, _shake->x, _shake->y);
    if (_controller) SDL_GameControllerClose(_controller);
    // Comes after the controller is closed, since its handle belongs to this subsystem. It pairs
    // with the one successful start in RumbleController.
    if (_controllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// ---- the share card --------------------------------------------------------------------------

// A dark band over the bottom of the card, a brass rule along its top edge, the title large and
// bold, and the rest of the caption on the line below it.
void SdlBridgeHost::DrawCaption(Renderer& renderer, SDL_Renderer* sdl, const std::vector<std::string>& caption) {
    if (caption.empty()) return;
    const Screen& target = renderer.Target();
    const float ppu = target.PixelsPerUnit();
    const float bandH = std::round(kCaptionBandUnits * ppu);
    const float x0 = target.ViewportX(), w = target.ViewportW();
    const float y0 = target.ViewportY() + target.ViewportH() - bandH;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 8, 10, 14, 240);
    const SDL_FRect band{x0, y0, w, bandH};
    SDL_RenderFillRectF(sdl, &band);
    SDL_SetRenderDrawColor(sdl, 196, 150, 72, 255);
    const SDL_FRect rule{x0, y0, w, std::max(2.0f, std::round(4 * ppu))};
    SDL_RenderFillRectF(sdl, &rule);
    std::string rest;
    for (size_t i = 1; i < caption.size(); ++i) rest += (i > 1 ? "   \u00b7   " : "") + caption[i];
    const float pad = std::round(kCaptionPadUnits * ppu);
    const auto line = [&](const std::string& text, float units, bool bold, float centreY, Uint8 grey) {
        if (text.empty()) return;
        const int px = std::max(10, static_cast<int>(std::lround(units * ppu)));
        const TextCache::Rendered& r = renderer.Texts().Get(text, px, bold, 0, TextAlign::Left);
        if (!r.texture) return;
        // Too long for the band: shrunk to its width, never cut.
        const float fit = std::min(1.0f, (w - 2 * pad) / static_cast<float>(std::max(1, r.width)));
        const float rw = static_cast<float>(r.width) * fit, rh = static_cast<float>(r.height) * fit;
        const SDL_FRect dst{std::round(x0 + pad), std::round(y0 + centreY * ppu - rh / 2), rw, rh};
        SDL_SetTextureColorMod(r.texture, grey, grey, static_cast<Uint8>(grey - 10));
        SDL_SetTextureAlphaMod(r.texture, 255);
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(sdl, r.texture, nullptr, &dst);
    };
    line(caption[0], kCaptionTitleUnits, true, kCaptionBandUnits * 0.38f, 240);
    line(rest, kCaptionTextUnits, false, kCaptionBandUnits * 0.72f, 200);
}

bool SdlBridgeHost::SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) {
    // The frame the user saw: the window's last draw list, drawn before whatever the tap set
    // off (a detector switches itself off before it asks to share). Headless runs draw only for
    // screenshots: the state now.
    DrawList now;
    // Its objects are alive while no frame has ended since (destruction waits for the end of a
    // frame); the tap that shares runs in the frame right after the one drawn.
    const Renderer* shown = _window ? &_window->GetRenderer() : nullptr;
    const DrawList* seen =
        shown && _engine.Frame() <= shown->LastDrawListFrame() + 1 ? &shown->LastDrawList() : nullptr;
    if (!seen || seen->Items().empty()) {
        now.Build(_engine, _engine.Ui().Sizer());
        seen = &now;
    }
    std::vector<DrawItem> kept;
    kept.reserve(seen->Items().size());
    for (const DrawItem& item : seen->Items())
        if (!content.keep || (item.object && content.keep(*item.object))) kept.push_back(item);
    const Camera* camera = seen->MainCamera();
    const Color background = camera ? camera->background : Color{0, 0, 0, 1};

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCardWidth, kCardHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool saved = false;
    if (!sdl) {
        _engine.GetLog().Warn("Share card " + pngPath + " not written: no renderer for it (" + SDL_GetError() + ")");
    } else {
        Renderer card(_engine, sdl);
        card.DrawItems(kept, background);
        DrawCaption(card, sdl, content.caption);
        saved = card.SavePngTo(fd, pngPath);
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
    return saved;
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

// Starts the controller subsystem on first use, and tries again on the next call if that failed. A
// controller that was unplugged is closed first, so the loop below can take the first one that
// opens.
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
    // Saved only when no shake is running: in the middle of one the window stands 8 pixels off,
    // and taking that as its place would make it drift. A repeated call just sets a new deadline.
    if (!_shake->Active()) SDL_GetWindowPosition(_shake->window, &_shake->x, &_shake->y);
    _shake->until = _engine.GetClock().Time() + milliseconds / 1000.0;
    return true;
}

// Returns what was made to move, or an empty string if nothing could be; the window shakes only
// when no controller rumbled.
std::string SdlBridgeHost::Vibrate(int milliseconds) {
    if (!_window) return {};
    if (RumbleController(milliseconds)) return "controller";
    if (ShakeWindow(milliseconds)) return "window";
    return {};
}

}  // namespace ecto
