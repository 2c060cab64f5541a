#pragma once
// The platform log: every line is kept in memory (so tests, the automation driver and the
// on-screen message log can read what the app said) and recorded as a "log" event. The
// terminal sees warnings and errors, each with a time stamp; the app's ordinary diagnostic
// lines reach it only when verbose (--verbose), so a normal run stays quiet.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class EventRecorder;

class Log {
public:
    // A diagnostic line: kept and recorded, on the terminal only when verbose.
    void Write(std::string_view text);
    // Something the person running the app should know about (a missing file, a device that
    // did not start, a request refused): also on the terminal.
    void Warn(std::string_view text);
    // Lines written since the last TakeLines (bounded, oldest dropped first).
    std::vector<std::string> TakeLines();
    const std::vector<std::string>& Lines() const { return _lines; }
    // Whether warnings reach standard error at all (tests keep it off).
    void SetEcho(bool toStderr) { _echo = toStderr; }
    void SetVerbose(bool on) { _verbose = on; }
    bool Verbose() const { return _verbose; }
    // Hears every line as it is written (the on-screen message log); one at a time.
    using Listener = std::function<void(std::string_view text, bool warning)>;
    void SetListener(Listener l) { _listener = std::move(l); }
    // Every line is also recorded there (as a "log" event) while it records.
    void SetRecorder(EventRecorder* r) { _recorder = r; }

private:
    void Add(std::string_view text, bool warning);

    std::vector<std::string> _lines;
    bool _echo = true;
    bool _verbose = false;
    EventRecorder* _recorder = nullptr;
    Listener _listener;
};

}  // namespace ecto
