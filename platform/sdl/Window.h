#pragma once
// The desktop window: a portrait, resizable view of the engine that turns mouse,
// touch, keys and sensors into the engine's input, runs the engine's logic steps of 1/60 s that
// real time holds (StepAccumulator), draws once and presents. Opening it also installs SDL2_mixer
// audio into the engine.
//
// Implemented:
//   - portrait, resizable, any shape (the layout centred, backdrops to the edges); the app's
//     window (placeOnDisplay) is 85% of the usable height of the display at first, and then
//     where the user left it (WindowStateFile), checked against the displays present; F11
//     toggles fullscreen (desktop resolution), and leaving it puts the window back where it
//     was, with or without a window manager; title "Ectometer"; icon
//     "<asset root>/art/ui/app_icon.png"
//   - vsync where the renderer offers it, and a cap at the clock's target frame rate always;
//     the logic steps at 60 Hz whatever the display's rate (a 144 Hz monitor with vsync, a
//     30 Hz one, a stall: a few catch-up steps, then the rest of the time is dropped)
//   - input through InputTranslator (pointers, touch, arrows, keys, pause notices) and
//     Accelerometer (sensor, controller, or the simulated shake on S / right drag); the
//     devices are looked for after the first frame is shown, so start-up does not wait on them
//   - F1 toggles a key help panel drawn over the frame (not a scene object)
//   - screenshots of what the window shows, help panel included
//   - SdlAudio installed into the engine unless it has a device that plays already (the browser's
//     WebAudio); without a device the engine keeps its silent audio
//   - while minimised or hidden the engine is suspended (InputTranslator): nothing is drawn,
//     nothing plays, and the loop waits for events instead of running at the frame rate
//   - the engine's ScreenAwake: the screen saver is held off while the app asks (a detector is
//     on) and allowed otherwise (SDL holds it off for any window unless told)
//   - a frame that would show exactly what the screen shows is neither drawn nor presented
//     (unless the window was exposed, resized, restored or moved to another display); the
//     loop then sleeps to the next frame time, and the app's frames keep their pace
//   - high-DPI drawing (SDL_WINDOW_ALLOW_HIGHDPI): the engine's screen is the renderer's output
//     pixels; mouse positions and the safe area, in window units, are scaled to them, so touches,
//     the driver's pixels and screenshots all count the same pixels
//   - a safe area (SetSafeArea, in window units) that the layout keeps its controls inside;
//     none on the desktop, the page's CSS safe-area insets in the browser
// Missing:
//   - fullscreen at start without a window manager (a remembered fullscreen state): SDL asks
//     the window manager for it; F11 later covers the display by hand (HasWindowManager)
//   - the clock's mode is the app's choice (EngineDef.realTime); the window does not switch it
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Screen.h"
#include "platform/core/ScreenAwake.h"
#include "platform/core/StepAccumulator.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace ecto {

class Engine;
class Renderer;
class InputTranslator;
class Accelerometer;

struct WindowOptions {
    int width = 540, height = 960;  // unless placeOnDisplay
    bool fullscreen = false;
    // Size and place from `statePath` (when it holds a place that fits a display present), else
    // the first window's placement on the primary display (WindowPlacement); fullscreen when the
    // state says so. The state is written back as the window moves, resizes and switches.
    bool placeOnDisplay = false;
    std::string statePath = {};
    std::string title = "Ectometer";
    bool vsync = true;  // benchmarks turn it off to measure frames back to back
    // Every pixel the display has (SDL_WINDOW_ALLOW_HIGHDPI; in the browser SDL then sizes the
    // canvas's backing store at the device pixel ratio). Off, the output is whatever size the
    // window system gives (a page may size the backing store itself); either way the engine
    // draws at the renderer's output size.
    bool highDpi = true;
};

class Window : public ScreenAwake {
public:
    // Opens the window, or returns nullptr with the reason in *error (and one log line).
    static std::unique_ptr<Window> Open(Engine& engine, const WindowOptions& opts, std::string* error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One display frame: pumps events into the engine, runs the logic steps the real time since
    // the last display frame holds (none, one, or a few), draws and presents unless nothing
    // changed, and waits for the next frame time. False once the user closed the window (no
    // step then runs).
    bool RunFrame();
    // The same with exactly one logic step, whatever the time: the automation driver's frames,
    // and tests and benchmarks that count frames.
    bool RunStep();
    // Logic steps and display frames since the window opened.
    int64_t LogicSteps() const { return _logicSteps; }
    int64_t DisplayFrames() const { return _displayFrames; }
    // Draws the current state and writes it to a PNG without presenting it.
    bool Screenshot(const std::string& pngPath);

    void SetFullscreen(bool on);
    // The windowed size and place (the one fullscreen returns to), in desktop pixels.
    PixelBox WindowedBox() const { return _windowed; }
    bool IsFullscreen() const { return _fullscreen; }
    void ShowHelp(bool on) { _help = on; }
    bool HelpShown() const { return _help; }
    // The key help, one line each, as the F1 panel shows it.
    static const std::vector<std::string>& HelpLines();
    // The same in the user's language, as F1 shows them.
    const std::vector<std::string>& ShownHelpLines();

    // The screen's safe area in window units (the browser's CSS pixels): the controls stay
    // inside it; backdrops still reach the edges.
    void SetSafeArea(ScreenInsets windowUnits);

    const DrawList::SpriteSizer& Sizer() const { return _sizer; }
    Renderer& GetRenderer() { return *_renderer; }
    SDL_Window* Handle() { return _window; }

    void KeepAwake(bool on) override;

private:
    explicit Window(Engine& engine);
    bool Create(const WindowOptions& opts, std::string& error);
    void SetIcon();
    void DrawFrame();
    void Handle(const SDL_Event& e, bool& quit);
    void Show();
    PixelBox ChoosePlace(const WindowOptions& opts, bool& fullscreen);
    void NoteWindowed();
    bool HasWindowManager() const;
    void FinishSwitch();
    void SaveState();
    bool RunDisplayFrame(int exactSteps);
    void SyncScreen();

    Engine& _engine;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<InputTranslator> _input;
    std::unique_ptr<Accelerometer> _accel;
    DrawList::SpriteSizer _sizer;
    FramePacer _pacer;
    StepAccumulator _steps;
    ScreenInsets _safeArea;
    int64_t _logicSteps = 0, _displayFrames = 0;
    bool _videoStarted = false;
    bool _fullscreen = false;
    bool _help = false;
    std::vector<std::string> _shownHelp;
    bool _wasShaking = false;
    bool _mustDraw = true;  // the screen may not show the last presented frame
    PixelBox _windowed;
    bool _coversByHand = false;  // "fullscreen" without a window manager: sized to the display
    std::string _statePath;
    uint32_t _stateDirtyAt = 0;  // SDL ticks of the first unsaved change; 0: saved
};

}  // namespace ecto
