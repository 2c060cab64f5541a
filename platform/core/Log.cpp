/*
 * Hands each line to the terminal and the event recorder when they are on, then to the kept list,
 * and last to the listener if one is set.
 */
#include "platform/core/Log.h"

#include "platform/core/EventRecorder.h"

#include <cstdio>
#include <ctime>

namespace ecto {

namespace {
constexpr size_t kMaxKeptLines = 4096;
}

void Log::Write(std::string_view text) { Add(text, false); }

void Log::Warn(std::string_view text) { Add(text, true); }

void Log::Add(std::string_view text, bool warning) {
    if (_echo && (warning || _verbose)) {
        std::time_t now = std::time(nullptr);
        std::tm tmv{};
        gmtime_r(&now, &tmv);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tmv);
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", stamp, static_cast<int>(text.size()), text.data());
    }
    // Enabled is asked first to spare building JSON that Record would drop.
    if (_recorder && _recorder->Enabled()) _recorder->Record(JsonLine().Str("type", "log").Str("text", text).Done());
    if (_lines.size() >= kMaxKeptLines) _lines.erase(_lines.begin());
    _lines.emplace_back(text);
    if (_listener) _listener(text, warning);
}

std::vector<std::string> Log::TakeLines() {
    std::vector<std::string> out;
    out.swap(_lines);
    return out;
}

}  // namespace ecto
