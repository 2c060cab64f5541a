// SDL events as the window receives them, through InputTranslator and the engine's event
// system, to the buttons, handlers and slider of a small UI: which control a touch reaches,
// that fingers are separate pointers, and what keys and window events become.
#include "platform/sdl/InputTranslator.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Image.h"
#include "platform/core/Slider.h"
#include "tests/support/TestEngine.h"

namespace ecto {
namespace {

// Writes down the pointer events it gets.
class Probe : public Component, public PointerHandler {
public:
    // Each entry ends with a space, so a plain press and release reads "down up click " and the
    // expected strings must keep the trailing space.
    std::string log;
    void OnPointerDown(const PointerEvent&) override { log += "down "; }
    void OnPointerUp(const PointerEvent&) override { log += "up "; }
    void OnPointerExit(const PointerEvent&) override { log += "exit "; }
    void OnPointerClick(const PointerEvent&) override { log += "click "; }
};

// A slider that also counts the drag's beginning and end.
class CountingSlider : public Slider {
public:
    // The begin and end handlers only count. OnDrag also forwards to Slider, because the value
    // would not follow the pointer without it.
    int begins = 0, ends = 0, drags = 0;
    void OnBeginDrag(const PointerEvent&) override { ++begins; }
    void OnDrag(const PointerEvent& e) override {
        ++drags;
        Slider::OnDrag(e);
    }
    void OnEndDrag(const PointerEvent&) override { ++ends; }
};

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the fields are filled by type. Passing SDL_TOUCH_MOUSEID as which marks the event as a mouse
// copy that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
SDL_Event Down(int x, int y) { return Mouse(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event Move(int x, int y) { return Mouse(SDL_MOUSEMOTION, x, y); }
SDL_Event Up(int x, int y) { return Mouse(SDL_MOUSEBUTTONUP, x, y); }

// Fingers report fractions of the 540 x 960 window.
SDL_Event Finger(Uint32 type, SDL_FingerID id, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // All test fingers share one touch device, so only fingerId tells them apart.
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    // The float divisor matters: 220 / 540.0f is about 0.407, while integer division would give 0
    // for every point inside the window.
    e.tfinger.x = x / 540.0f;
    e.tfinger.y = y / 960.0f;
    return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// For a size change, a and b are the new width and height in pixels. The other window events used
// here leave them at zero.
SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// The 540 x 960 window shows the layout at half scale: unit (x, y) is pixel
// (270 + x / 2, 480 - y / 2).
struct InputTranslatorTest : ::testing::Test {
    test::TestEngine t;
    // Declared between t and input because members are initialised in declaration order: t must
    // exist before this reference binds, and input is built from it.
    Engine& e = t.engine;
    InputTranslator input{e};
    int back = 0, front = 0, off = 0, under = 0;
    // Both pointers stay null until the scene builder fills them in. That has happened by the time
    // the constructor ends, so tests can use them directly.
    Probe* pad = nullptr;
    CountingSlider* slider = nullptr;

    static SceneObject& Rect(SceneBuild& b, const char* name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject& o = b.Create(name, parent);
        o.transform.MakeRect({.anchoredPosition = at, .sizeDelta = size});
        o.Add<Image>();
        return o;
    }
    // The handler keeps a reference to count, so the counter must outlive the scene's button; the
    // fixture's own members are passed for that reason. The button is returned so that the caller
    // can change it further.
    static Button& ButtonAt(SceneBuild& b, const char* name, SceneObject* parent, Vec2 at, int& count) {
        Button& button = Rect(b, name, parent, at, {300, 120}).Add<Button>();
        button.Bind(std::string("Click_") + name, [&count] { ++count; });
        return button;
    }

    InputTranslatorTest() {
        e.Scenes().Register("Scene_Input", [this](SceneBuild& b) {
            SceneObject& canvas = b.Create("Canvas");
            canvas.Add<Canvas>();
            canvas.transform.MakeRect({});
            canvas.transform.SetRootSize({1080, 1920});
            // Back spans x -150..150 at y 300, Front -50..250 drawn over it.
            ButtonAt(b, "Back", &canvas, {0, 300}, back);
            ButtonAt(b, "Front", &canvas, {100, 300}, front);
            // Off lies over Under but is not interactable.
            ButtonAt(b, "Under", &canvas, {0, -300}, under);
            ButtonAt(b, "Off", &canvas, {0, -300}, off).interactable = false;
            pad = &Rect(b, "Pad", &canvas, {-300, 0}, {200, 200}).Add<Probe>();
            slider = &Rect(b, "Slider", &canvas, {0, -700}, {800, 60}).Add<CountingSlider>();
        });
        e.Scenes().LoadNow("Scene_Input");
        // One frame runs on the new scene before the first event is fed.
        e.Step();
    }

    // Each event in its own frame, as a window delivers them.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& ev : events) {
            // The returned command is dropped here, so tests that check commands call Handle
            // themselves. The Step after the last event means its effects are visible when Feed
            // returns.
            input.Handle(ev);
            e.Step();
        }
    }
};

// Expected click counts in the order back, front, under, off, which the initialisers below follow
// by position, then the exact log of the pad.
struct RoutingCase {
    const char* name;
    std::vector<SDL_Event> events;
    int back, front, under, off;
    const char* padLog;
};

// Pixels turn back into units as ((px - 270) * 2, (480 - py) * 2). So (220, 330) is (-100, 300),
// on Back but left of Front's edge at -50; (270, 630) is (0, -300), the centre of both Off and
// Under; and moving from (120, 480) to (120, 700) goes from the pad's centre to y -440, below its
// bottom edge at -100.
TEST_F(InputTranslatorTest, PointerEventsReachTheRightControl) {
    const RoutingCase cases[] = {
        {"the topmost of two overlapping buttons", {Down(345, 330), Up(345, 330)}, 0, 1, 0, 0, ""},
        {"a button that is not interactable lets the touch through", {Down(270, 630), Up(270, 630)}, 0, 0, 1, 0, ""},
        {"press on one, release on another", {Down(220, 330), Move(270, 630), Up(270, 630)}, 0, 0, 0, 0, ""},
        {"dragging off the pressed object",
         {Down(120, 480), Move(120, 700), Up(120, 700)},
         0,
         0,
         0,
         0,
         "down exit up "},
        {"a plain press and release", {Down(120, 480), Up(120, 480)}, 0, 0, 0, 0, "down up click "},
        {"two fingers at once",
         {Finger(SDL_FINGERDOWN, 11, 220, 330), Finger(SDL_FINGERDOWN, 12, 270, 630),
          Finger(SDL_FINGERUP, 12, 270, 630), Finger(SDL_FINGERUP, 11, 220, 330)},
         1,
         0,
         1,
         0,
         ""},
        {"the right button",
         {Mouse(SDL_MOUSEBUTTONDOWN, 220, 330, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 220, 330, SDL_BUTTON_RIGHT)},
         0,
         0,
         0,
         0,
         ""},
        {"mouse copies of touches",
         {Mouse(SDL_MOUSEBUTTONDOWN, 220, 330, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Mouse(SDL_MOUSEBUTTONUP, 220, 330, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         0,
         0,
         0,
         0,
         ""},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so counts and log start afresh for each. Every case also ends
        // by releasing what it pressed, so no pointer stays down for the next one; a new case
        // should do the same.
        back = front = under = off = 0;
        pad->log.clear();
        Feed(c.events);
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(front, c.front);
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(off, c.off);
        EXPECT_EQ(pad->log, c.padLog);
    }
}

TEST_F(InputTranslatorTest, ADragPastTheThresholdDrivesTheSliderAndArrowsStepIt) {
    // The slider spans x -400..400 (pixels 70..470) at y -700 (pixel 830).
    Feed({Down(170, 830), Move(172, 830)});  // 4 units: still a press
    // The press stays held between the two Feed calls, so the next move continues the same gesture
    // and takes it past the threshold.
    EXPECT_EQ(slider->begins, 0);
    Feed({Move(370, 830), Up(370, 830)});
    EXPECT_EQ(slider->begins, 1);
    // Only a minimum is checked, so the test does not depend on how many drag calls one move
    // produces.
    EXPECT_GE(slider->drags, 1);
    EXPECT_EQ(slider->ends, 1);
    // Pixel 370 is unit (370 - 270) * 2 = 200, and (200 + 400) / 800 = 0.75 of the slider's width.
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);

    Feed({Key(SDLK_LEFT), Key(SDLK_LEFT, true)});  // held keys repeat navigation
    // The first press and the repeat each take off 0.1: 0.75, 0.65, 0.55.
    EXPECT_NEAR(slider->Value(), 0.55f, 0.01f);
}

TEST_F(InputTranslatorTest, KeysBecomeNamesAndWindowCommands) {
    std::vector<std::string> keys;
    e.onKey.Subscribe(this, [&keys](std::string k) { keys.push_back(std::move(k)); });
    EXPECT_EQ(input.Handle(Key(SDLK_F1)), InputTranslator::Command::ToggleHelp);
    EXPECT_EQ(input.Handle(Key(SDLK_F11)), InputTranslator::Command::ToggleFullscreen);
    EXPECT_EQ(input.Handle(Key(SDLK_s)), InputTranslator::Command::None);
    input.Handle(Key(SDLK_s, true));  // a held key is one press
    input.Handle(Key(SDLK_ESCAPE));
    input.Handle(Key(SDLK_AC_BACK));
    input.Handle(Key(SDLK_RETURN));
    input.Handle(Key(SDLK_UP));  // navigation, not a key name
    input.Handle(Key(SDLK_TAB));
    input.Handle(Key(SDLK_TAB, false, KMOD_LSHIFT));
    EXPECT_EQ(keys, (std::vector<std::string>{"F1", "F11", "S", "Escape", "Escape", "Enter", "Tab", "Shift+Tab"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(quit), InputTranslator::Command::Quit);
    EXPECT_EQ(input.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE)), InputTranslator::Command::Quit);
}

TEST_F(InputTranslatorTest, WindowEventsResizeAndPauseOncePerChange) {
    std::vector<bool> notices;
    e.onPause.Subscribe(this, [&notices](bool paused) { notices.push_back(paused); });

    Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1920)});
    EXPECT_EQ(e.GetScreen().Width(), 1080);
    // The window is now as large as the 1080 x 1920 layout, so one unit is one pixel and unit (x,
    // y) moves to pixel (540 + x, 960 - y).
    EXPECT_EQ(e.GetScreen().PixelsPerUnit(), 1.0f);

    // A press held while the window loses focus is let go without a click.
    Feed({Down(540, 600), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
          WindowEvent(SDL_WINDOWEVENT_RESTORED), Up(540, 600)});
    EXPECT_EQ(back, 0);
    // Restoring the window does not resume by itself, since focus has not come back yet.
    EXPECT_TRUE(input.Paused());
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(input.Paused());
    // Losing focus and then being minimised gives a single pause notice, and regaining focus gives
    // the single resume.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST_F(InputTranslatorTest, OnAHighDpiDisplayMousePositionsAreScaledToTheDrawnPixels) {
    // A 540 x 960 window drawn with 1080 x 1920 pixels: the screen counts the drawn pixels, the
    // mouse reports window units.
    input.SetPixelScale(2, 2);
    Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 540, 960)});
    EXPECT_EQ(e.GetScreen().Width(), 1080);
    EXPECT_EQ(e.GetScreen().Height(), 1920);
    // The Front button's centre is unit (100, 300): window point (320, 330), as at scale 1.
    Feed({Down(320, 330), Up(320, 330)});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    // Fingers report fractions of the window, whatever its pixels.
    Feed({Finger(SDL_FINGERDOWN, 11, 220, 330), Finger(SDL_FINGERUP, 11, 220, 330)});
    EXPECT_EQ(back, 1);
}

// Out of view (minimised, hidden, in the background) is the phone's background: the app hears
// it is paused while it still runs, and runs again before it hears it is back. Out of focus
// only (a page opened in the browser) pauses without suspending: the window is still seen.
TEST_F(InputTranslatorTest, OutOfViewSuspendsTheEngineAndOutOfFocusOnlyPauses) {
    std::vector<std::string> heard;
    e.onPause.Subscribe(this, [&](bool paused) {
        heard.push_back(std::string(paused ? "pause" : "resume") + (e.Suspended() ? " suspended" : " running"));
    });
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        bool paused, suspended;
    };
    const Case cases[] = {
        {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true, true},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, false, false},
        {"hidden", {SDL_WINDOWEVENT_HIDDEN}, true, true},
        {"shown", {SDL_WINDOWEVENT_SHOWN}, false, false},
        {"out of focus", {SDL_WINDOWEVENT_FOCUS_LOST}, true, false},
        {"then minimised", {SDL_WINDOWEVENT_MINIMIZED}, true, true},
        {"restored, still out of focus", {SDL_WINDOWEVENT_RESTORED}, true, false},
        {"focused", {SDL_WINDOWEVENT_FOCUS_GAINED}, false, false},
    };
    for (const Case& c : cases) {
        for (Uint8 ev : c.events) Feed({WindowEvent(ev)});
        EXPECT_EQ(input.Paused(), c.paused) << c.what;
        EXPECT_EQ(e.Suspended(), c.suspended) << c.what;
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"pause running", "resume running", "pause running", "resume running",
                                               "pause running", "resume running"}));
}

// The focus ring walks the push buttons a touch could reach, in reading order: Back is covered
// where a tap would land (Front lies over its centre), Off is switched off, the pad and the
// slider are no push buttons. A key press presses the ringed one through the touch path, and a
// real touch takes the ring away.
TEST_F(InputTranslatorTest, TheFocusRingWalksTheReachableButtonsAndAKeyPressesOne) {
    EventSystem& ui = e.Ui();
    std::vector<std::string> names;
    for (const EventSystem::KeyTarget& target : ui.KeyTargets()) names.emplace_back(target.button->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Under"}));
    ASSERT_TRUE(ui.FocusNext(false));
    EXPECT_EQ(ui.Focused()->Name(), "Front");
    ASSERT_TRUE(ui.PressFocused());
    e.Step();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    ui.FocusNext(false);
    EXPECT_EQ(ui.Focused()->Name(), "Under");
    ui.FocusNext(false);  // round to the first again
    EXPECT_EQ(ui.Focused()->Name(), "Front");
    ui.FocusNext(true);  // and back
    EXPECT_EQ(ui.Focused()->Name(), "Under");
    // Back cannot be pressed by key: what covers it would take the tap.
    EXPECT_FALSE(ui.PressByKey(*e.Find("Back")));
    Feed({Down(540, 600), Up(540, 600)});
    EXPECT_EQ(ui.Focused(), nullptr);
    EXPECT_FALSE(ui.PressFocused());
}

}  // namespace
}  // namespace ecto
