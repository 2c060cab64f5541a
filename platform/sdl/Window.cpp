#include "platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Translations.h"
#include "platform/sdl/Accelerometer.h"
#include "platform/sdl/InputTranslator.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/WindowStateFile.h"

// The desktop entry's name; the build sets it (CMakeLists.txt).
#ifndef ECTO_APP_ID
#define ECTO_APP_ID "com.ectometer.Ectometer"
#endif

namespace ecto {

const std::vector<std::string>& Window::HelpLines() {
    // Every key the app and this window listen to (KeyboardControl, SceneShop, Accelerometer),
    // in English (--help prints them so); the window shows them in the user's language.
    static const std::vector<std::string> lines = {
        // TRANSLATORS: the key help (F1): a key's name as printed on keyboards in your language, a
        // colon, what it does. "Ring" is the keyboard focus ring around a button.
        TrNoop("Ectometer keys"),
        TrNoop("Space, Enter: switch the detector on / off"),
        TrNoop("Tab, Shift+Tab: ring the next / previous button"),
        TrNoop("Enter, Space: press the ringed button"),
        TrNoop("Enter, Escape: close the pop-up (OK, sound, rating)"),
        TrNoop("Escape: close the ad once it shows its X"),
        TrNoop("Left, Right, wheel: browse the skin selector"),
        TrNoop("Enter, Space: choose the skin in the middle"),
        TrNoop("Escape: leave the skin selector (Back)"),
        TrNoop("Arrow keys: move the selected slider or knob"),
        TrNoop("S (hold): shake the phone"),
        TrNoop("Left mouse, touch: press and drag"),
        TrNoop("Right mouse drag: shake and tilt"),
        TrNoop("F11: fullscreen on / off"),
        TrNoop("F1: this help on / off (Escape closes it)"),
    };
    return lines;
}

Window::Window(Engine& engine) : _engine(engine) {}

const std::vector<std::string>& Window::ShownHelpLines() {
    if (_shownHelp.empty())
        for (const std::string& line : HelpLines()) _shownHelp.push_back(Tr(_engine, line));
    return _shownHelp;
}

std::unique_ptr<Window> Window::Open(Engine& engine, const WindowOptions& opts, std::string* error) {
    std::unique_ptr<Window> w(new Window(engine));
    std::string why;
    if (!w->Create(opts, why)) {
        engine.GetLog().Warn("Cannot open the window: " + why);
        if (error) *error = why;
        return nullptr;
    }
    return w;
}

bool Window::Create(const WindowOptions& opts, std::string& error) {
    // The desktop groups the window under the app's menu entry and icon by its X11 class or
    // Wayland app id: the desktop entry's name. SDL reads these when video starts; a value
    // already in the environment is left alone.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", ECTO_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", ECTO_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Ectometer");
    // Art is drawn at reference scale and shrunk to the window: linear filtering keeps it smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A click that focuses the window is a click, as a tap on a phone would be.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video did not start: ") + SDL_GetError();
        return false;
    }
    _videoStarted = true;
    // SDL holds the screen saver off for as long as video runs; the app asks for that only
    // while a detector is on (KeepAwake).
    SDL_EnableScreenSaver();
    bool fullscreen = opts.fullscreen;
    _windowed = ChoosePlace(opts, fullscreen);
    // High-DPI: the renderer draws every pixel the display has, and pointer positions (in window
    // units) are scaled to those pixels.
    Uint32 flags = SDL_WINDOW_RESIZABLE | (opts.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    _window = SDL_CreateWindow(opts.title.c_str(), _windowed.x, _windowed.y, _windowed.w, _windowed.h, flags);
    if (!_window) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    _fullscreen = fullscreen;
    _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | (opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, 0);
    if (!_sdl) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    SetIcon();

    int w = opts.width, h = opts.height;
    SDL_GetWindowSize(_window, &w, &h);
    _input = std::make_unique<InputTranslator>(_engine);
    SyncScreen();
    _renderer = std::make_unique<Renderer>(_engine, _sdl);
    _sizer = [this](const std::string& sprite) { return _renderer->Sizer()(sprite); };
    _engine.Ui().SetSpriteSizer(_sizer);
    _accel = std::make_unique<Accelerometer>(_engine.GetLog(), false);
    _accel->SetWindowSize(w, h);
    _engine.SetScreenAwake(this);

    if (!_engine.Audio().MakesSound()) {
        // A device of the backend's own (the browser's) stays; without a device SdlAudio::Open
        // has said so once, and the engine's silent audio stays.
        if (auto audio = SdlAudio::Open(_engine.GetLog(), _engine.AssetRoot())) _engine.SetAudio(std::move(audio));
    }
    return true;
}

// The first window fills 85% of the primary display's usable height; later ones come back where
// the user left them, as far as the displays present allow.
PixelBox Window::ChoosePlace(const WindowOptions& opts, bool& fullscreen) {
    if (!opts.placeOnDisplay) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width, opts.height};
    _statePath = opts.statePath;
    std::vector<PixelBox> usable;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) usable.push_back({r.x, r.y, r.w, r.h});
    }
    if (usable.empty()) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width, opts.height};
    if (const auto saved = WindowStateFile::Load(_statePath)) {
        if (const auto box = WindowPlacement::Checked(saved->box, usable)) {
            fullscreen = fullscreen || saved->fullscreen;
            return *box;
        }
    }
    return WindowPlacement::FirstWindow(usable[0]);
}

// The place fullscreen returns to follows the window while it is windowed.
void Window::NoteWindowed() {
    if (_fullscreen || !_window) return;
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN))
        return;
    PixelBox box;
    SDL_GetWindowPosition(_window, &box.x, &box.y);
    SDL_GetWindowSize(_window, &box.w, &box.h);
    // A window manager places a new window's frame where it was asked to (its top-left corner),
    // so the place kept is the frame's: the inside's, less the title bar and border. Kept as the
    // inside's, every start would open one title bar lower.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) {
        box.x -= left;
        box.y -= top;
    }
    if (box == _windowed) return;
    _windowed = box;
    if (!_stateDirtyAt) _stateDirtyAt = std::max<Uint32>(1, SDL_GetTicks());
}

void Window::SaveState() {
    _stateDirtyAt = 0;
    if (_statePath.empty()) return;
    const std::string error = WindowStateFile::Save(_statePath, {_windowed, _fullscreen});
    if (!error.empty()) _engine.GetLog().Warn("The window's place is not remembered: " + error);
}

Window::~Window() {
    if (_engine.GetScreenAwake() == this) _engine.SetScreenAwake(nullptr);
    if (_stateDirtyAt) SaveState();
    _engine.Ui().SetSpriteSizer({});
    _renderer.reset();
    _accel.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetIcon() {
    const std::string file = _engine.AssetRoot() + "/art/ui/app_icon.png";
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        _engine.GetLog().Warn("No window icon: " + file + " (" + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

void Window::KeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Whether a window manager frames this window. Only X11 can be without one (a bare X server, a
// kiosk): there SDL's fullscreen is a request to the window manager that nobody answers.
bool Window::HasWindowManager() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) == 0 && (top || left || bottom || right);
}

void Window::SetFullscreen(bool on) {
    if (on == _fullscreen) return;
    if (on) NoteWindowed();
    // Without a window manager the window covers the display itself.
    if (on && !HasWindowManager()) {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) == 0) {
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
            _fullscreen = _coversByHand = true;
            FinishSwitch();
            return;
        }
    }
    if (!on && _coversByHand) {
        _coversByHand = false;
    } else if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        _engine.GetLog().Warn(std::string("Fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    _fullscreen = on;
    if (!on) {
        // Without a window manager nothing else puts the window back: it would keep the whole
        // screen's size with nothing new drawn into it. Its own size and place, then.
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
        SDL_ShowWindow(_window);
        SDL_RaiseWindow(_window);
    }
    FinishSwitch();
}

void Window::FinishSwitch() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SyncScreen();
    _accel->SetWindowSize(w, h);
    _renderer->Invalidate();
    _mustDraw = true;
    SaveState();
}

bool Window::RunFrame() { return RunDisplayFrame(-1); }

bool Window::RunStep() { return RunDisplayFrame(1); }

void Window::SetSafeArea(ScreenInsets windowUnits) {
    _safeArea = windowUnits;
    SyncScreen();
}

// The engine's screen is the drawn pixels (the renderer's output), which a high-DPI display has
// more of than the window has units; pointer positions and the safe area come in window units.
void Window::SyncScreen() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (!_sdl || SDL_GetRendererOutputSize(_sdl, &ow, &oh) != 0 || ow <= 0 || oh <= 0) ow = ww, oh = wh;
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    Screen& screen = _engine.GetScreen();
    if (screen.Width() != ow || screen.Height() != oh) screen.SetSize(ow, oh);
    const ScreenInsets scaled{_safeArea.left * sx, _safeArea.top * sy, _safeArea.right * sx, _safeArea.bottom * sy};
    if (!(screen.SafeArea() == scaled)) screen.SetSafeArea(scaled);
    _input->SetPixelScale(sx, sy);
}

bool Window::RunDisplayFrame(int exactSteps) {
    // In the background there is nothing to run or draw: sleep until the window hears something.
    // (A browser stops calling a hidden page's frames itself, and cannot sleep on the main thread.)
#ifndef __EMSCRIPTEN__
    if (_engine.Suspended()) SDL_WaitEventTimeout(nullptr, 250);
#endif
    const double dt = _pacer.BeginFrame();
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, quit);
    if (quit) return false;
    SyncScreen();
    // A simulated accelerometer at rest is written once, so a value the automation driver set
    // stands until the user shakes.
    const bool shaking = _accel->Shaking();
    if (shaking || _wasShaking || _accel->GetSource() != Accelerometer::Source::Simulated)
        _engine.GetInput().SetAcceleration(_accel->Read());
    _wasShaking = shaking;

    // Events wait in the engine's queues for the next step; a display frame between steps (a
    // fast display) has nothing new to draw unless the window itself changed. In the background
    // one step takes the window's events and nothing of the app runs: no time is owed for it.
    const int steps = exactSteps >= 0 ? exactSteps : _engine.Suspended() ? 1 : _steps.Advance(dt);
    for (int i = 0; i < steps; ++i) _engine.Step(StepAccumulator::kStep);
    _logicSteps += steps;
    ++_displayFrames;
    if (_engine.Suspended() || (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
        _mustDraw = true;
    else if (steps > 0 || _mustDraw)
        Show();
    // Written once a move or resize has held for a second, not at every step of a drag.
    if (_stateDirtyAt && SDL_GetTicks() - _stateDirtyAt > 1000) SaveState();
    // Scanning for controllers takes milliseconds: done once the first frame is on screen.
    _accel->OpenDevices();
    _pacer.EndFrame(_engine.GetClock().TargetFrameRate());
    return true;
}

void Window::Handle(const SDL_Event& e, bool& quit) {
    // Escape closes the key help first; the app does not see that press.
    if (_help && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
        _help = false;
        _mustDraw = true;
        return;
    }
    _accel->Handle(e);
    switch (_input->Handle(e)) {
        case InputTranslator::Command::Quit:
            quit = true;
            break;
        case InputTranslator::Command::ToggleHelp:
            _help = !_help;
            _mustDraw = true;
            break;
        case InputTranslator::Command::ToggleFullscreen:
            SetFullscreen(!_fullscreen);
            _mustDraw = true;
            break;
        case InputTranslator::Command::None:
            break;
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _accel->SetWindowSize(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) NoteWindowed();
        // Whatever the system did to the window (exposed, resized, moved to another display), the
        // next frame is drawn and presented even if nothing in it changed.
        _mustDraw = true;
    } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        _renderer->Invalidate();
        _mustDraw = true;
    }
}

// Draws and presents the frame unless it would show exactly what the screen already shows.
void Window::Show() {
    _renderer->Prepare();
    if (!_mustDraw && !_renderer->ChangedSinceShown()) return;
    _renderer->Render();
    if (_help) _renderer->DrawOverlay(ShownHelpLines());
    SDL_RenderPresent(_sdl);
    _renderer->MarkShown();
    _mustDraw = false;
}

void Window::DrawFrame() {
    _renderer->Draw();
    if (_help) _renderer->DrawOverlay(ShownHelpLines());
}

bool Window::Screenshot(const std::string& pngPath) {
    DrawFrame();
    return _renderer->SavePng(pngPath);
}

}  // namespace ecto
