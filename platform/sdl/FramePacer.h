#pragma once
// Measures frame time and holds the window to the app's target frame rate. With vsync the
// present already waits for the display, so the pacer seldom sleeps; without it (no vsync, a
// minimised window, a virtual display, a frame with nothing new to present) it sleeps the rest
// of the frame with SDL_Delay.
//
// Implemented:
//   - real seconds between frame starts (SDL's high-resolution counter)
//   - a cap at the target rate that never busy-waits
// Missing:
//   - no frame skipping or catching up: a slow frame is simply a long frame
#include <cstdint>

namespace ecto {

class FramePacer {
public:
    FramePacer();
    // At the start of a frame: the seconds since the previous start (0 for the first).
    double BeginFrame();
    // After presenting: sleeps until the frame has lasted 1/targetFps seconds.
    void EndFrame(int targetFps);

private:
    uint64_t _frequency;
    uint64_t _start = 0;
    bool _first = true;
};

}  // namespace ecto
