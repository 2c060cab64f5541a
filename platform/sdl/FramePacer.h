#pragma once
// Measures frame time and holds the window to the app's target frame rate. With vsync the
// present already waits for the display, so the pacer seldom sleeps; without it (no vsync, a
// minimised window, a virtual display, a frame with nothing new to present) it sleeps the rest
// of the frame with SDL_Delay.
//
// Implemented:
//   - real seconds between frame starts (SDL's high-resolution counter)
//   - a cap at the target rate that never busy-waits; frame starts kept on a fixed grid of
//     1/targetFps, so whole-millisecond sleeps still average the target rate exactly (a frame
//     more than a period late starts a new grid)
// Missing:
//   - no frame skipping or catching up here: the window's StepAccumulator decides how many logic
//     steps a display frame runs
#include <cstdint>

namespace ecto {

class FramePacer {
public:
    FramePacer();
    // At the start of a frame: the seconds since the previous start (0 for the first).
    double BeginFrame();
    // After presenting: sleeps until the next frame time, 1/targetFps after the last.
    void EndFrame(int targetFps);

private:
    uint64_t _frequency;
    uint64_t _start = 0;
    uint64_t _next = 0;  // when the next frame should start; 0 before the first wait
    bool _first = true;
};

}  // namespace ecto
