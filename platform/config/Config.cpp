/*
 * Holds one typed value for each declared key, in _values, which runs parallel to _keys. Text from
 * the defaults, the config file and the overrides passes through ParseValue before it is stored,
 * and the getters reach the stored value through Slot, which checks name and type. Load reads the
 * file first and applies the overrides after it, so an override wins; a file with a bad line
 * changes nothing. Problems are gathered as messages in a ConfigResult, and a secret key's value
 * is replaced by kHidden in Dump and where a message quotes it.
 */
#include "platform/config/Config.h"

#include "platform/config/AddressText.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecto {

namespace {

constexpr std::string_view kHidden = "<hidden>";
// A carriage return is not in the set: LoadText takes one off the line's end before it splits the
// line.
constexpr std::string_view kWhitespace = " \t";

// The result is a view into `s`, so it lives no longer than that text. Text of blanks alone gives
// an empty view.
std::string_view Trim(std::string_view s) {
    std::size_t begin = s.find_first_not_of(kWhitespace);
    if (begin == std::string_view::npos) return {};
    std::size_t end = s.find_last_not_of(kWhitespace);
    return s.substr(begin, end - begin + 1);
}

// Escapes the two characters that Split unescapes, so that a value on one line reads back the same
// from a config file: a"b is written as "a\"b".
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// One line of a config file, split into key and value (unquoted), or the reason it is not a
// valid line. Blank and comment lines come back with an empty key and no error.
struct SplitLine {
    std::string key;
    std::string value;
    // To be tested before the other two: when it is set, key may be filled and value may hold part
    // of the text.
    std::string error;
};

// The first '=' separates, so in "url = a=b" the value is "a=b". The value's first character then
// decides between the plain and the quoted form.
SplitLine Split(std::string_view line) {
    SplitLine out;
    line = Trim(line);
    if (line.empty() || line.front() == '#') return out;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        out.error = "expected \"key = value\"";
        return out;
    }
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) {
        out.error = "missing key before \"=\"";
        return out;
    }
    out.key = key;
    std::string_view rest = Trim(line.substr(eq + 1));
    // "color = red # note" gives "red", so a value holding '#' needs quotes. Nothing after the '='
    // is a valid empty value, and a quote that is not the first character is ordinary text.
    if (rest.empty() || rest.front() != '"') {
        // Unquoted: up to an inline comment, without the spaces around it.
        out.value = Trim(rest.substr(0, rest.find('#')));
        return out;
    }
    std::size_t i = 1;
    // Leaves with i on the closing quote, which the check of the remaining text relies on; running
    // off the end means that quote is missing.
    for (;; ++i) {
        if (i >= rest.size()) {
            out.error = "key \"" + out.key + "\": unterminated quoted value";
            return out;
        }
        char c = rest[i];
        if (c == '"') break;
        if (c == '\\') {
            // A backslash at the very end yields '\0' here, so the test below refuses it without
            // reading past the text.
            char next = i + 1 < rest.size() ? rest[i + 1] : '\0';
            if (next != '"' && next != '\\') {
                out.error = "key \"" + out.key + "\": a backslash in a quoted value must be followed by \" or \\";
                return out;
            }
            c = next;
            // Steps over the escaped character; otherwise the quote in "a\"b" would be taken for
            // the closing one.
            ++i;
        }
        out.value += c;
    }
    // Blanks and a comment may follow the closing quote: "a" # note passes, "a" b does not.
    std::string_view after = Trim(rest.substr(i + 1));
    if (!after.empty() && after.front() != '#') {
        out.error = "key \"" + out.key + "\": unexpected text after the closing quote";
    }
    return out;
}

// The text of a message that shows a value: the value itself (an address without its user
// information), or nothing for a secret.
std::string Shown(const ConfigKey& key, std::string_view text) {
    return key.secret ? std::string(kHidden) : Quoted(AddressText::WithoutUserInfo(text));
}

// `lowerB` must already be in lower case, as only `a` is lowered. ASCII letters alone are folded,
// whatever the locale.
bool SameLetters(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerB[i]) return false;
    }
    return true;
}

// An optional '-', then digits with an optional '.' and more digits (at least one digit in
// all), then an optional exponent. Rejects what strtod would also take: inf, nan, hex, '+'.
bool IsDecimalNumber(std::string_view s) {
    // One position moves through the text, and `digits` advances it and returns how many it
    // passed. "-.5e3" and "5." are accepted; "." has no digit and "1e" no exponent, so they are
    // not.
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over, a trailing blank included, makes the text invalid.
    return i == s.size();
}

}  // namespace

// Adds the other errors after those already here, so messages keep the order in which the steps
// ran.
void ConfigResult::Append(ConfigResult other) {
    for (std::string& e : other.errors) errors.push_back(std::move(e));
}

// _keys is a view of the caller's table, which must outlive this object.
Config::Config(std::span<const ConfigKey> keys) : _keys(keys) {
    _values.reserve(keys.size());
    for (const ConfigKey& key : keys) {
        std::optional<Value> value = ParseValue(key, key.defaultValue);
        assert(value && "a default in ConfigKeys.cpp does not parse as its key's type");
        // Something is pushed for each key even when its default fails to parse, so that an index
        // means the same key in _keys and _values.
        _values.push_back(value ? std::move(*value) : Value{std::string()});
    }
}

// Decimal digits with an optional '-', over the whole text: "+5" and "5 " are refused, and so is
// 2147483648, one past the 32-bit range.
std::optional<int> Config::ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> Config::ParseFloat(std::string_view text) {
    if (!IsDecimalNumber(text)) return std::nullopt;
    // strtod reads the C locale's decimal point; should the process have another one, write
    // that in place of '.' so that a user's locale cannot cut the number short.
    std::string buffer(text);
    const char* point = std::localeconv()->decimal_point;
    // With a comma as the decimal point, "0.5" becomes "0,5" for strtod. A point of several bytes
    // is not substituted; strtod then stops early and the end check refuses the number instead of
    // cutting it.
    if (point && point[0] != '\0' && point[0] != '.' && point[1] == '\0') {
        std::replace(buffer.begin(), buffer.end(), '.', point[0]);
    }
    char* end = nullptr;
    double value = std::strtod(buffer.c_str(), &end);
    // Overflow gives infinity and is refused; underflow gives a tiny value or 0, which is fine.
    if (end != buffer.c_str() + buffer.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Letter case does not matter ("Yes", "ON"). Empty text and text with blanks around it are neither
// true nor false and give nullopt.
std::optional<bool> Config::ParseBool(std::string_view text) {
    for (std::string_view yes : {"true", "1", "yes", "on"}) {
        if (SameLetters(text, yes)) return true;
    }
    for (std::string_view no : {"false", "0", "no", "off"}) {
        if (SameLetters(text, no)) return false;
    }
    return std::nullopt;
}

// Decides what is acceptable for defaults, file lines and overrides alike. The key's own `refuse`
// sees the raw text first, then the type's parser does. The alternative stored in the Value must
// be the one that type's getter reads; a Choice is kept as a string.
std::optional<Config::Value> Config::ParseValue(const ConfigKey& key, std::string_view text) {
    if (key.refuse && !key.refuse(text).empty()) return std::nullopt;
    switch (key.type) {
        case ConfigType::String:
            return Value{std::string(text)};
        case ConfigType::Int:
            if (auto v = ParseInt(text)) return Value{*v};
            return std::nullopt;
        case ConfigType::Float:
            // Compared as a double before narrowing, because converting a double beyond the float
            // range, such as 1e39, is undefined.
            if (auto v = ParseFloat(text); v && std::fabs(*v) <= static_cast<double>(FLT_MAX)) {
                return Value{static_cast<float>(*v)};
            }
            return std::nullopt;
        case ConfigType::Bool:
            if (auto v = ParseBool(text)) return Value{*v};
            return std::nullopt;
        case ConfigType::Choice:
            // Choices must match exactly, letter case included, unlike the words for a bool.
            for (std::string_view choice : ConfigKeys::Choices(key)) {
                if (choice == text) return Value{std::string(text)};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// Gives the phrase that follows the value in a message, or nothing when the value is fine. It asks
// ParseValue rather than repeating its rules, so the two cannot disagree, and gives the key's own
// reason before the type's, in the order ParseValue tests them.
std::string Config::CheckValue(const ConfigKey& key, std::string_view text) {
    if (ParseValue(key, text)) return {};
    if (key.refuse) {
        const std::string_view why = key.refuse(text);
        if (!why.empty()) return std::string(why);
    }
    switch (key.type) {
        case ConfigType::String:
            // A string can fail only through `refuse`, whose reason has been returned above, so no
            // wording of its own is needed.
            break;
        case ConfigType::Int:
            return "is not a whole number in the 32-bit range";
        case ConfigType::Float:
            return "is not a decimal number in the float range";
        case ConfigType::Bool:
            return "is not a bool (true/false, 1/0, yes/no, on/off)";
        case ConfigType::Choice:
            return "is not " + ConfigKeys::TypeText(key);
    }
    return "is not valid";
}

// All or nothing: good values wait in `pending` and are stored only if no line failed. A bad line
// does not stop the loop, so one pass reports all of them.
ConfigResult Config::LoadText(std::string_view text, std::string_view source) {
    ConfigResult result;
    std::vector<std::pair<const ConfigKey*, Value>> pending;
    // The line on which each key was first seen, by the key's index. Lines count from 1, so 0
    // means not seen yet.
    std::vector<std::size_t> lineOfKey(_values.size(), 0);
    auto fail = [&](std::size_t lineNo, const std::string& message) {
        result.errors.push_back(std::string(source) + ":" + std::to_string(lineNo) + ": " + message);
    };

    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without a final newline the rest of the text is the last line, and removing all of it
        // ends the loop. A newline at the very end starts no further line.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        SplitLine split = Split(line);
        if (!split.error.empty()) {
            fail(lineNo, split.error);
            continue;
        }
        if (split.key.empty()) continue;
        const ConfigKey* key = Find(split.key);
        if (!key) {
            fail(lineNo, "unknown key \"" + split.key + "\"");
            continue;
        }
        // A reference into lineOfKey, so the assignment below records the line there.
        std::size_t& firstLine = lineOfKey[IndexOf(*key)];
        if (firstLine != 0) {
            fail(lineNo, "key \"" + split.key + "\" is already set on line " + std::to_string(firstLine));
            continue;
        }
        // Recorded before the value is parsed, so a second line for the key is reported as a
        // repeat even if the first one's value was refused.
        firstLine = lineNo;
        std::optional<Value> value = ParseValue(*key, split.value);
        if (!value) {
            fail(lineNo,
                 "key \"" + split.key + "\": " + Shown(*key, split.value) + " " + CheckValue(*key, split.value));
            continue;
        }
        pending.emplace_back(key, std::move(*value));
    }
    if (result.Ok()) {
        for (auto& [key, value] : pending) Assign(*key, std::move(value));
    }
    return result;
}

ConfigResult Config::LoadFile(const std::string& path, bool mustExist) {
    ConfigResult result;
    // Without blocking: a named pipe (or a device) at the path must not hang the start. Only a
    // regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message could change errno.
        const int err = errno;
        // ENOTDIR means that a part of the path is not a folder, so the file is absent in that
        // case too. Other failures, such as denied permission, are reported even for an optional
        // file.
        if (!mustExist && (err == ENOENT || err == ENOTDIR)) return result;
        result.errors.push_back(path + ": cannot open config file: " + std::strerror(err));
        return result;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.errors.push_back(path + ": cannot read config file: it is not a regular file");
        return result;
    }
    std::string text;
    char buffer[4096];
    bool tooBig = false;
    int readError = 0;
    while (!tooBig) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came: try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Counted while reading, not taken from the file's stated size, so a file that grows
        // meanwhile is still bounded. At most one buffer is held beyond the limit.
        tooBig = text.size() > kMaxFileBytes;
    }
    ::close(fd);
    // Text cut short by an error or by the limit is not parsed, so half a file cannot set values.
    if (readError != 0) {
        result.errors.push_back(path + ": cannot read config file: " + std::strerror(readError));
    } else if (tooBig) {
        result.errors.push_back(path + ": config file is larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB");
    } else {
        result = LoadText(text, path);
    }
    return result;
}

ConfigResult Config::ApplyOverride(std::string_view keyEqualsValue) {
    ConfigResult result;
    std::size_t eq = keyEqualsValue.find('=');
    // Without an '=', eq is npos and the name is the whole argument; the missing '=' is reported
    // before the unknown key.
    std::string_view name = keyEqualsValue.substr(0, eq);
    const ConfigKey* key = Find(name);
    // Quote the argument back, except a value that may be a secret: a secret key's, and any
    // value given to an unknown key, which is most often a secret key's name mistyped.
    std::string argument = "--set ";
    if (eq != std::string_view::npos && (!key || key->secret)) {
        argument += std::string(name) + "=" + std::string(kHidden);
    } else {
        argument += AddressText::WithoutUserInfo(keyEqualsValue);
    }
    if (eq == std::string_view::npos || name.empty()) {
        result.errors.push_back(argument + ": expected KEY=VALUE");
        return result;
    }
    if (!key) {
        result.errors.push_back(argument + ": unknown key \"" + std::string(name) + "\"");
        return result;
    }
    // Used as it stands, with none of the file's trimming, quoting or comments: in "k=a # b" the
    // value is "a # b", and "k=" sets an empty text.
    std::string_view text = keyEqualsValue.substr(eq + 1);
    std::optional<Value> value = ParseValue(*key, text);
    if (!value) {
        result.errors.push_back(argument + ": value " + CheckValue(*key, text));
        return result;
    }
    // Stored at once, so of two overrides for one key the later one wins.
    Assign(*key, std::move(*value));
    return result;
}

// Like ApplyOverride, for a name and text that arrive separately; `source` heads the message. A
// refused value leaves the stored one as it was.
ConfigResult Config::ApplySetting(std::string_view name, std::string_view text, std::string_view source) {
    ConfigResult result;
    const ConfigKey* key = Find(name);
    if (!key) {
        result.errors.push_back(std::string(source) + ": unknown key \"" + std::string(name) + "\"");
        return result;
    }
    std::optional<Value> value = ParseValue(*key, text);
    if (!value) {
        result.errors.push_back(std::string(source) + ": key \"" + std::string(name) + "\": " + Shown(*key, text) +
                                " " + CheckValue(*key, text));
        return result;
    }
    Assign(*key, std::move(*value));
    return result;
}

ConfigResult Config::Load(std::string_view configFile, std::span<const std::string> overrides) {
    ConfigResult result;
    if (configFile.empty()) {
        std::string path = DefaultPath();
        // No default path means no file and no error, and a missing default file is fine too; a
        // file named by the caller must exist.
        if (!path.empty()) result = LoadFile(path, false);
    } else {
        result = LoadFile(std::string(configFile), true);
    }
    // Runs even after the file failed, so the caller gets the file's errors and those of the
    // overrides together.
    for (const std::string& o : overrides) result.Append(ApplyOverride(o));
    return result;
}

const ConfigKey* Config::Find(std::string_view name) const {
    for (const ConfigKey& key : _keys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// The common way in for the getters. An unknown key or a wrong type is a mistake in the calling
// code: it is printed, then asserted. With asserts compiled out it returns null, and the getter
// answers with an empty string, 0 or false.
const Config::Value* Config::Slot(std::string_view name, ConfigType wanted, const char* caller) const {
    const ConfigKey* key = Find(name);
    if (!key) {
        std::fprintf(stderr,
                     "Config::%s(\"%.*s\"): no such key; declare it in the table of platform/config/ConfigKeys.cpp\n",
                     caller, static_cast<int>(name.size()), name.data());
        assert(!"Config read of an undeclared key (see the line above)");
        return nullptr;
    }
    // A Choice is stored as a string, so GetString may read it; there is no other crossing between
    // types, not even from Int to Float.
    bool typeOk = key->type == wanted || (wanted == ConfigType::String && key->type == ConfigType::Choice);
    if (!typeOk) {
        std::fprintf(stderr, "Config::%s(\"%.*s\"): the key is declared as %s in platform/config/ConfigKeys.cpp\n",
                     caller, static_cast<int>(name.size()), name.data(), ConfigKeys::TypeText(*key).c_str());
        assert(!"Config read with the wrong getter (see the line above)");
        return nullptr;
    }
    return &_values[IndexOf(*key)];
}

std::string Config::GetString(std::string_view key) const {
    const Value* v = Slot(key, ConfigType::String, "GetString");
    return v ? std::get<std::string>(*v) : std::string();
}

int Config::GetInt(std::string_view key) const {
    const Value* v = Slot(key, ConfigType::Int, "GetInt");
    return v ? std::get<int>(*v) : 0;
}

float Config::GetFloat(std::string_view key) const {
    const Value* v = Slot(key, ConfigType::Float, "GetFloat");
    return v ? std::get<float>(*v) : 0.0f;
}

bool Config::GetBool(std::string_view key) const {
    const Value* v = Slot(key, ConfigType::Bool, "GetBool");
    return v ? std::get<bool>(*v) : false;
}

// Writes one "key = value" line per key, in table order and in the form LoadText reads. Strings
// are quoted, since they may hold '#' or outer blanks; choices are written bare.
std::string Config::Dump() const {
    std::string out;
    for (std::size_t i = 0; i < _keys.size(); ++i) {
        const ConfigKey& key = _keys[i];
        out += key.name;
        out += " = ";
        if (key.secret) {
            out += kHidden;
        } else if (const auto* s = std::get_if<std::string>(&_values[i])) {
            // Shown as an address is shown anywhere: without its user information.
            out += key.type == ConfigType::Choice ? *s : Quoted(AddressText::WithoutUserInfo(*s));
        } else if (const auto* n = std::get_if<int>(&_values[i])) {
            out += std::to_string(*n);
        } else if (const auto* f = std::get_if<float>(&_values[i])) {
            std::ostringstream text;
            // Keeps the '.' and leaves out digit grouping whatever the global locale is. With 9
            // digits, 0.1f is written as 0.100000001.
            text.imbue(std::locale::classic());
            text.precision(9);  // enough digits for any float to read back the same
            text << *f;
            out += text.str();
        } else {
            out += std::get<bool>(_values[i]) ? "true" : "false";
        }
        out += '\n';
    }
    return out;
}

// A given XDG folder wins over the home folder; with neither, the result is empty, which Load
// takes as no file. "/home/me" as home gives "/home/me/.config/ectometer/config".
std::string Config::DefaultPathFor(std::string_view xdgConfigHome, std::string_view home) {
    std::string base;
    if (!xdgConfigHome.empty()) {
        base = xdgConfigHome;
    } else if (!home.empty()) {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    // Reading the last character is valid because both branches that get here leave `base`
    // non-empty. "/cfg" and "/cfg/" lead to the same path.
    if (base.back() != '/') base += '/';
    return base + "ectometer/config";
}

std::string Config::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // getenv returns null for an unset variable, from which no string_view may be made; unset and
    // empty thus count as the same.
    return DefaultPathFor(xdg ? xdg : "", home ? home : "");
}

}  // namespace ecto
