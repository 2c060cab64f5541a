#pragma once
// Headless drawing: the same Renderer as the window, on SDL's software renderer over an
// in-memory surface. Needs no display (works with SDL_VIDEODRIVER=dummy or none at all), so
// scripted sessions and tests can take screenshots of exactly what the window would show.
//
// Implemented:
//   - screenshots of the engine's current state as PNG, at a chosen output size
//   - the engine's screen set to that size, so pointer input in pixels maps the same way
//   - real picture sizes for the event system's hit tests (installed on construction)
// Missing:
//   - no help overlay and no window-only state (fullscreen, icon)
#include <memory>
#include <string>

#include "platform/core/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace ecto {

class Engine;
class Renderer;

class OffscreenRenderer {
public:
    explicit OffscreenRenderer(Engine& engine, int width = 540, int height = 960);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with one log line) when the software renderer could not be made.
    bool IsValid() const { return _renderer != nullptr; }
    // Draws the engine's current state and writes it to a PNG; false (and a log line) on failure.
    bool Screenshot(const std::string& pngPath);
    // Draws without saving (benchmarks, tests that read pixels).
    void Draw();
    // Changes the output size (and the engine's screen) for the next drawing.
    void Resize(int width, int height);

    const DrawList::SpriteSizer& Sizer() const { return _sizer; }
    Renderer* GetRenderer() { return _renderer.get(); }
    SDL_Surface* Surface() { return _surface; }
    SDL_Renderer* SdlRenderer() { return _sdl; }

private:
    bool Create(int width, int height);
    void Destroy();

    Engine& _engine;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    DrawList::SpriteSizer _sizer;  // forwards to the current renderer, so Resize keeps it valid
};

}  // namespace ecto
