#pragma once
// The platform log: one level, each line to standard error with a time stamp, and kept in
// memory so that tests and the automation driver can read what the app said.
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class EventRecorder;

class Log {
public:
    void Write(std::string_view text);
    // Lines written since the last TakeLines (bounded, oldest dropped first).
    std::vector<std::string> TakeLines();
    const std::vector<std::string>& Lines() const { return _lines; }
    void SetEcho(bool toStderr) { _echo = toStderr; }
    // Every line is also recorded there (as a "log" event) while it records.
    void SetRecorder(EventRecorder* r) { _recorder = r; }

private:
    std::vector<std::string> _lines;
    bool _echo = true;
    EventRecorder* _recorder = nullptr;
};

}  // namespace ecto
