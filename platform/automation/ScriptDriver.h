#pragma once
// The automation driver: runs a script that drives a whole session, one command per line, and
// answers each command with one JSON object on one line. End-to-end tests, demos and bug
// reports are such scripts; docs/automation.md lists every command and its answer.
//
// The driver works through the same paths a user does: touches go through the event system's
// pointer queue (so whatever covers a button gets the touch), keys through the engine's key and
// navigation inputs, time through whole frames. It never reaches into a component's state.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventSystem.h"
#include "platform/core/Math.h"

namespace ecto {

class Engine;
class ScriptLine;

struct DriverHooks {
    std::function<void()> stepFrame{};                          // one frame: engine.Step (+ drawing in the window)
    std::function<bool(const std::string& path)> screenshot{};  // writes a PNG of what the screen shows
    bool realTime = false;                                      // window runs: `wait` counts real seconds
    double syncTimeoutSeconds = 10;                             // real seconds before `sync` gives up
};

class ScriptDriver {
public:
    // Longer lines are refused unread: no script needs them, and a runaway pipe must not grow
    // one string without bound.
    static constexpr size_t kMaxLineBytes = 4096;

    // Turns on the engine's event recorder so outside calls are kept for `events`. Without a
    // stepFrame hook the driver steps the engine itself.
    ScriptDriver(Engine& engine, DriverHooks hooks);

    // Runs commands until the input ends or `quit`; writes one JSON line per command.
    // Returns the exit status (0).
    int Run(std::istream& in, std::ostream& out);
    // One command line, returning its answer line (no newline); "" for blank and comment lines.
    std::string Execute(std::string_view line);
    bool QuitRequested() const { return _quit; }

private:
    struct Reply;
    using Handler = void (ScriptDriver::*)(const ScriptLine&, Reply&);
    struct Command {
        std::string_view name;
        Handler handler;
        size_t minArgs, maxArgs;
        std::string_view usage;
    };
    static const std::vector<Command>& Commands();
    std::string Dispatch(const ScriptLine& line);

    // Time.
    void Frames(const ScriptLine& line, Reply& r);
    void Wait(const ScriptLine& line, Reply& r);
    void Sync(const ScriptLine& line, Reply& r);
    void WaitForOutsideWork(const std::function<bool()>& timedOut);
    void ClockShift(const ScriptLine& line, Reply& r);
    // Touch and keys.
    void Press(const ScriptLine& line, Reply& r);
    void Tap(const ScriptLine& line, Reply& r);
    void Down(const ScriptLine& line, Reply& r);
    void Move(const ScriptLine& line, Reply& r);
    void Up(const ScriptLine& line, Reply& r);
    void Drag(const ScriptLine& line, Reply& r);
    void Key(const ScriptLine& line, Reply& r);
    void Accel(const ScriptLine& line, Reply& r);
    void Pause(const ScriptLine& line, Reply& r);
    void Resume(const ScriptLine& line, Reply& r);
    // Reading state.
    void Get(const ScriptLine& line, Reply& r);
    void Tree(const ScriptLine& line, Reply& r);
    void Pref(const ScriptLine& line, Reply& r);
    void Events(const ScriptLine& line, Reply& r);
    void Screenshot(const ScriptLine& line, Reply& r);
    // Checks and the session.
    void Expect(const ScriptLine& line, Reply& r);
    void Fails(const ScriptLine& line, Reply& r);
    void Quit(const ScriptLine& line, Reply& r);

    void StepFrame();
    // Sends one pointer event at a screen point and runs the frame that delivers it; the
    // reply gets the point and the name of what lay topmost there before the event.
    void Touch(PointerInput::Type type, Vec2 screen, Reply& r);
    void TouchAt(Vec2 screen, Reply& r);  // down and up at one point, one frame
    // Parses the arguments from `first` on as `count` numbers within +-limit; false (and the
    // reply's error) when any is not.
    bool Numbers(const ScriptLine& line, size_t first, size_t count, double limit, double* out, Reply& r);
    double Seconds() const;  // the clock `wait` and `drag` count: frame time, or real time

    Engine& _engine;
    DriverHooks _hooks;
    std::string _lastAnswer;  // what `expect` checks: the last answer that was not an expect
    bool _quit = false;
};

}  // namespace ecto
