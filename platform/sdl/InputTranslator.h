#pragma once
// Turns SDL events into the engine's input: pointers for the event system, navigation moves,
// key names, the window's size and the app's pause and resume notices. The window feeds it
// every event; tests feed it hand-made SDL_Event values, no display needed.
//
// Implemented:
//   - mouse (left button) as pointer 0, in the screen's drawn pixels (window units times the
//     pixel scale the window sets: 2 on a high-DPI display that draws twice as many)
//   - touch screens: each finger its own pointer (1, 2, ...) while it is down; trackpad
//     fingers and touches SDL made up from the mouse are left out
//   - arrow keys (with key repeat) as navigation moves
//   - every other key press (no repeats) as engine.onKey with a plain name: "A".."Z", "0".."9",
//     "F1".."F12", "Escape" (also Android's back key), "Enter", "Space", "Backspace", "Tab",
//     "Shift+Tab", else SDL's own key name (KeyNames)
//   - window resize to engine.GetScreen(); minimise, hiding, focus loss and the app going to
//     the background as onPause(true), their end as onPause(false), once per change; while
//     minimised, hidden or in the background the engine is also suspended (after the notice
//     on the way out, before it on the way back)
//   - pointers still down when the window is paused are released off screen, so nothing clicks
//   - mouse wheel and touchpad scrolling as engine.onScroll, in notches (SDL's precise amounts,
//     natural-scrolling flips undone)
// Missing:
//   - text input (IME) and game controller buttons are not translated
#include <cstdint>

#include <SDL_events.h>

namespace ecto {

class Engine;

class InputTranslator {
public:
    // What the window itself should do about an event.
    enum class Command { None, Quit, ToggleHelp, ToggleFullscreen };
    static constexpr int kMaxFingers = 10;

    explicit InputTranslator(Engine& engine) : _engine(engine) {}
    Command Handle(const SDL_Event& e);
    // Paused: the app has been told so (minimised, hidden, in the background or out of focus,
    // which is how a page opened in the browser takes the user away). Away: nobody can see the
    // window, the phone's background: the engine is suspended, silent and not drawn.
    bool Paused() const { return Away() || _unfocused; }
    bool Away() const { return _minimised || _hidden || _background; }
    // Drawn pixels per window unit, across and down (the window sets it from its output size).
    void SetPixelScale(float x, float y) {
        _scaleX = x > 0 ? x : 1;
        _scaleY = y > 0 ? y : 1;
    }

private:
    void HandleWindow(const SDL_WindowEvent& w);
    Command HandleKey(const SDL_KeyboardEvent& k);
    void HandleFinger(const SDL_TouchFingerEvent& f);
    void SetPause(bool minimised, bool unfocused, bool background) {
        SetPause(minimised, unfocused, background, _hidden);
    }
    void SetPause(bool minimised, bool unfocused, bool background, bool hidden);
    void ReleaseAll();
    int FingerSlot(int64_t finger, bool claim);

    Engine& _engine;
    bool _mouseDown = false;
    struct Finger {
        int64_t id = 0;
        bool down = false;
    };
    Finger _fingers[kMaxFingers];
    bool _minimised = false, _unfocused = false, _background = false, _hidden = false;
    float _scaleX = 1, _scaleY = 1;
};

}  // namespace ecto
