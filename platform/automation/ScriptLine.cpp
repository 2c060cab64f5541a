#include "platform/automation/ScriptLine.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace ecto {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one quoted word starting after its opening quote; `at` ends after the closing quote.
bool ReadQuoted(std::string_view line, size_t& at, std::string& word) {
    while (at < line.size()) {
        char c = line[at++];
        if (c == '"') return true;
        if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) c = line[at++];
        word += c;
    }
    return false;
}

// The shape of a plain decimal number: sign, digits with at most one point, optional exponent.
bool LooksDecimal(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size() && (IsDigit(t[i]) || (t[i] == '.' && !point)); ++i) {
        if (t[i] == '.')
            point = true;
        else
            ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t expDigits = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}
}  // namespace

std::string_view ScriptLine::Trim(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

ScriptLine ScriptLine::Split(std::string_view line) {
    ScriptLine out;
    std::vector<std::string> words;
    size_t at = 0;
    size_t restStart = std::string_view::npos;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at >= line.size()) break;
        if (words.size() == 1) restStart = at;
        std::string word;
        if (line[at] == '"') {
            ++at;
            if (!ReadQuoted(line, at, word)) {
                out._error = "a quoted word is not closed";
                return out;
            }
        } else {
            while (at < line.size() && !IsBlank(line[at])) word += line[at++];
        }
        words.push_back(std::move(word));
    }
    if (words.empty()) return out;
    out._command = std::move(words.front());
    out._args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    if (restStart != std::string_view::npos) out._rest = std::string(Trim(line.substr(restStart)));
    return out;
}

std::optional<double> ScriptLine::Number(std::string_view text) {
    if (text.empty() || text.size() > 64 || !LooksDecimal(text)) return std::nullopt;
    // A stream in the classic locale, so a decimal point is a point whatever the user's locale.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> ScriptLine::Whole(std::string_view text) {
    // from_chars takes a minus but no plus; allow one sign of either kind, never two.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace ecto
