#pragma once
// Records the app's outside calls (sounds started and stopped, ad and bridge calls, opened
// URLs, HTTP requests, log lines) as one JSON object each, for tests and the automation
// driver. Off unless someone listens, so an ordinary run keeps nothing.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ecto {

class EventRecorder {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }
    // Keeps the newest events when nobody reads them for a long time (a windowed demo).
    static constexpr size_t kMaxEvents = 20000;
    void Record(std::string jsonObject) {
        if (!_enabled) return;
        if (_events.size() >= kMaxEvents) _events.erase(_events.begin(), _events.begin() + kMaxEvents / 10);
        _events.push_back(std::move(jsonObject));
    }
    std::vector<std::string> Take() { return std::exchange(_events, {}); }
    const std::vector<std::string>& Events() const { return _events; }

private:
    bool _enabled = false;
    std::vector<std::string> _events;
};

// Builds one flat JSON object: JsonLine().Str("type", "sound").Bool("looped", false).Done()
class JsonLine {
public:
    JsonLine& Str(std::string_view key, std::string_view value);
    JsonLine& Num(std::string_view key, double value);
    JsonLine& Bool(std::string_view key, bool value);
    JsonLine& Null(std::string_view key);
    JsonLine& Raw(std::string_view key, std::string_view json);  // an already-encoded value
    std::string Done() { return _text + "}"; }
    static std::string Quote(std::string_view s);

private:
    void Key(std::string_view key);
    std::string _text = "{";
};

}  // namespace ecto
