/*
 * Sorts SDL events by type and passes them to the engine as queued pointer input, navigation
 * moves, key and scroll notices, a screen size or a pause change. Handle deals with the mouse
 * itself and leaves window, key and finger events to helpers; whatever the window must act on
 * comes back as a Command. The mouse flag and the finger slots remember which pointers are down,
 * and SetPause relies on them to let go of those pointers when the app pauses.
 */
#include "platform/sdl/InputTranslator.h"

#include <SDL.h>

#include <string>

#include "platform/core/Engine.h"

namespace ecto {

namespace {
constexpr Vec2 kOffScreen{-1e6f, -1e6f};  // where a cancelled pointer is released

// Letters, digits and F1 to F12 have consecutive keycodes, so the offset gives the name: SDLK_a +
// 2 is "C", SDLK_F1 + 10 is "F11". Letters come out in upper case with or without Shift; Tab alone
// looks at the modifiers.
std::string KeyName(SDL_Keycode key, Uint16 mod) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_SPACE:
            return "Space";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) ? "Shift+Tab" : "Tab";
        default:
            return SDL_GetKeyName(key);
    }
}
}  // namespace

InputTranslator::Command InputTranslator::Handle(const SDL_Event& e) {
    EventSystem& ui = _engine.Ui();
    switch (e.type) {
        case SDL_QUIT:
            return Command::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Command::Quit;
            HandleWindow(e.window);
            return Command::None;
        case SDL_APP_WILLENTERBACKGROUND:
            // The short SetPause keeps the hidden flag as it is, so coming to the foreground does
            // not resume a window that is still hidden.
            SetPause(_minimised, _unfocused, true);
            return Command::None;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPause(_minimised, _unfocused, false);
            return Command::None;
        case SDL_KEYDOWN:
            return HandleKey(e.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive on their own as finger events; their mouse copies would double them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Command::None;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Drops a release whose press has already ended. If focus is lost while the button is
            // held, ReleaseAll queues the Up, and the real one arriving later must not queue a
            // second.
            if (down == _mouseDown) return Command::None;
            _mouseDown = down;
            // With a scale of 2, a click at window position (100, 50) becomes pixel (200, 100).
            const Vec2 at{static_cast<float>(e.button.x) * _scaleX, static_cast<float>(e.button.y) * _scaleY};
            ui.Queue({down ? PointerInput::Type::Down : PointerInput::Type::Up, 0, at});
            return Command::None;
        }
        case SDL_MOUSEMOTION:
            // Moves matter only to a pressed pointer; hover is not an event here.
            if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                ui.Queue({PointerInput::Type::Move,
                          0,
                          {static_cast<float>(e.motion.x) * _scaleX, static_cast<float>(e.motion.y) * _scaleY}});
            return Command::None;
        case SDL_MOUSEWHEEL: {
            // Precise amounts: a mouse notch is 1, a touchpad reports fractions of one.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _engine.onScroll.Invoke({flip * e.wheel.preciseX, flip * e.wheel.preciseY});
            return Command::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger);
            return Command::None;
        default:
            return Command::None;
    }
}

// A pause event changes one flag and passes the others on unchanged, since the reasons overlap: a
// window can be minimised and unfocused at once, and each ends by its own event.
void InputTranslator::HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Adding a half rounds to the nearest pixel: 375 units at a scale of 1.5 make 562.5,
            // stored as 563.
            _engine.GetScreen().SetSize(static_cast<int>(static_cast<float>(w.data1) * _scaleX + 0.5f),
                                        static_cast<int>(static_cast<float>(w.data2) * _scaleY + 0.5f));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPause(true, _unfocused, _background);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetPause(false, _unfocused, _background);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            SetPause(_minimised, _unfocused, _background, true);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            SetPause(_minimised, _unfocused, _background, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetPause(_minimised, true, _background);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPause(_minimised, false, _background);
            break;
        default:
            break;
    }
}

InputTranslator::Command InputTranslator::HandleKey(const SDL_KeyboardEvent& k) {
    EventSystem& ui = _engine.Ui();
    switch (k.keysym.sym) {
        case SDLK_LEFT:
            ui.QueueMove(MoveDirection::Left);
            return Command::None;
        case SDLK_RIGHT:
            ui.QueueMove(MoveDirection::Right);
            return Command::None;
        case SDLK_UP:
            ui.QueueMove(MoveDirection::Up);
            return Command::None;
        case SDLK_DOWN:
            ui.QueueMove(MoveDirection::Down);
            return Command::None;
        default:
            break;
    }
    // Placed after the arrows, so a held arrow keeps moving while other keys report once per
    // press.
    if (k.repeat) return Command::None;
    // F1 and F11 are reported to the app as well as returned to the window as commands.
    _engine.onKey.Invoke(KeyName(k.keysym.sym, k.keysym.mod));
    if (k.keysym.sym == SDLK_F1) return Command::ToggleHelp;
    if (k.keysym.sym == SDLK_F11) return Command::ToggleFullscreen;
    return Command::None;
}

// Maps SDL's arbitrary finger ids to slots 0 to 9, which keeps pointer numbers small. The lowest
// free slot is reused: if the finger in slot 0 lifts while slot 1 is held, the next finger takes
// slot 0.
int InputTranslator::FingerSlot(int64_t finger, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (_fingers[i].down && _fingers[i].id == finger) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!_fingers[i].down) {
            _fingers[i] = {finger, true};
            return i;
        }
    return -1;  // more fingers than anyone can use: the extra ones are ignored
}

void InputTranslator::HandleFinger(const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // Trackpads move the cursor; only a touch screen touches the window. (SDL keeps its touch
    // devices with the video system; without it there are none to ask about.)
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(f.touchId);
        if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;
    }
    // Only a finger going down may claim a slot. Motion or release of a finger that ReleaseAll let
    // go, or that found no slot, gets -1 and is dropped.
    const int slot = FingerSlot(f.fingerId, f.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    // Finger positions are fractions of the window.
    const Screen& screen = _engine.GetScreen();
    // The screen size is already in drawn pixels, so the pixel scale is not applied: 0.5 across a
    // width of 1080 is 540.
    const Vec2 at{f.x * static_cast<float>(screen.Width()), f.y * static_cast<float>(screen.Height())};
    PointerInput::Type t = f.type == SDL_FINGERDOWN ? PointerInput::Type::Down
                           : f.type == SDL_FINGERUP ? PointerInput::Type::Up
                                                    : PointerInput::Type::Move;
    // Pointer 0 is the mouse, so slot 0 becomes pointer 1.
    _engine.Ui().Queue({t, 1 + slot, at});
    if (t == PointerInput::Type::Up) _fingers[slot].down = false;
}

// Clears the down flags as well as queuing the releases, so later events from these presses are
// ignored until a new press.
void InputTranslator::ReleaseAll() {
    if (_mouseDown) _engine.Ui().Queue({PointerInput::Type::Up, 0, kOffScreen});
    _mouseDown = false;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (_fingers[i].down) _engine.Ui().Queue({PointerInput::Type::Up, 1 + i, kOffScreen});
        _fingers[i].down = false;
    }
}

// Takes the full new state and acts on the difference. Losing focus and then being minimised gives
// one onPause(true), and the suspension comes with the second step. Restoring lifts the
// suspension, but onPause(false) waits until focus returns.
void InputTranslator::SetPause(bool minimised, bool unfocused, bool background, bool hidden) {
    // Read before the flags change, as Paused is computed from them.
    const bool was = Paused();
    _minimised = minimised;
    _unfocused = unfocused;
    _background = background;
    _hidden = hidden;
    // Back in view: the app runs again before it hears it is resumed; out of view: it hears it
    // is paused while it still runs.
    if (!Away()) _engine.SetSuspended(false);
    if (Paused() != was) {
        // The releases are queued before the app's pause handlers run.
        if (Paused()) ReleaseAll();
        _engine.onPause.Invoke(Paused());
    }
    if (Away()) _engine.SetSuspended(true);
}

}  // namespace ecto
