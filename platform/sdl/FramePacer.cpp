#include "platform/sdl/FramePacer.h"

#include <SDL.h>

namespace ecto {

namespace {
// Sleeping for less than this is not worth it: SDL_Delay wakes late by about a millisecond,
// which would push a vsync-paced frame past the display's next refresh.
constexpr double kMinSleep = 0.002;
}  // namespace

FramePacer::FramePacer() : _frequency(SDL_GetPerformanceFrequency()) {}

double FramePacer::BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = _first ? 0.0 : static_cast<double>(now - _start) / static_cast<double>(_frequency);
    _first = false;
    _start = now;
    return dt;
}

void FramePacer::EndFrame(int targetFps) {
#ifdef __EMSCRIPTEN__
    // The browser paces frames by its animation frames; a delay there would only spin.
    targetFps = 0;
#endif
    if (targetFps <= 0) return;
    const uint64_t period = _frequency / static_cast<uint64_t>(targetFps);
    if (_next == 0 || _start > _next + period) _next = _start;
    _next += period;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= _next) return;
    const double remaining = static_cast<double>(_next - now) / static_cast<double>(_frequency);
    if (remaining > kMinSleep) SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

}  // namespace ecto
