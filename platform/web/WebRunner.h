#pragma once
// Runs the app in the browser on the page's animation frames (Emscripten's main loop; nothing
// blocks and no thread is started), drawn by the SDL window on the canvas. Each animation frame
// runs the logic steps of 1/60 s that real time holds (the window's StepAccumulator), whatever the
// display's rate, and draws once.
// Around the desktop window's frame it adds what a page needs:
//
// Implemented:
//   - device motion (WebMotion) into the engine's accelerometer, the desktop's simulated shake
//     (S key, right drag) taking over while the user asks for it
//   - the automation driver for the page's script: Drive(line) answers exactly as the desktop
//     driver prints, stepping whole frames of 1/60 s (so `wait` counts frame time)
//   - the page's visibility: hidden sends the pause notice and runs one step at once
//     (a hidden page gets no animation frames), visible the resume notice
//   - the preference file written to the browser's storage after every change of it (checked
//     after each frame and each driver command)
//   - the loading view dismissed after the first drawn frame
//   - the engine's ScreenAwake: a screen wake lock through the page (WebPage::KeepScreenAwake)
//   - Stop: the page handed the preference store to another tab; no frame, flush or command
//     runs any more
//   - the page's CSS safe-area insets (ecto_safe_area) into the window's safe area
// Missing:
//   - nothing quits: `quit` stops the frames and the page says the session has ended
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/ScreenAwake.h"
#include "platform/core/Screen.h"

namespace ecto {

class Engine;
class ScriptDriver;
class WebBridgeHost;
class WebMotion;
class WebAudio;
class Window;

class WebRunner : public ScreenAwake {
public:
    WebRunner(Engine& engine, Window& window);
    ~WebRunner() override;
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Hands the frames to the browser; returns at once (main() then returns, the page lives on).
    void Start();
    // One automation command; its one-line JSON answer ("" for blank and comment lines).
    std::string Drive(std::string_view line);
    void SetPageVisible(bool visible);
    bool HasPendingAsync() const;
    // For good: another tab of the same site now holds the preference store.
    void Stop();
    void KeepAwake(bool on) override;
    // The engine's logic steps so far, and the animation frames the window has had.
    int64_t LogicSteps() const;
    int64_t DisplayFrames() const;
    // The page's safe area (notch, rounded corners, home bar) in CSS pixels.
    void SetSafeArea(ScreenInsets cssPixels);

    // The runner the page's exported functions talk to; nullptr before Start.
    static WebRunner* Current();

private:
    static void FrameThunk(void* self);
    void Frame();
    void FlushPrefsIfWritten();

    Engine& _engine;
    Window& _window;
    std::unique_ptr<WebMotion> _motion;
    std::unique_ptr<WebBridgeHost> _bridge;
    std::unique_ptr<ScriptDriver> _driver;
    bool _firstFrameShown = false;
    WebAudio* _audio = nullptr;  // the device whose clips are decoded after the frames
    bool _stopped = false;
    // What the preference file looked like at the last flush: a save renames a new file over it.
    ino_t _prefsIno = 0;
    off_t _prefsSize = -1;
    time_t _prefsTime = 0;
};

}  // namespace ecto
