/*
 * Applies the page's argument pairs to the config and gathers what went wrong. Read walks the
 * arguments two at a time: a failed site pair becomes an error, while a refused address pair only
 * adds its name to a single log line. Pairs take effect as they come, so precedence rests on the
 * caller's order; nothing here sorts site before address.
 */
#include "platform/config/PageSettings.h"

#include <charconv>

#include "platform/config/Config.h"

namespace ecto {

namespace {

constexpr std::string_view kSeed = "seed";
constexpr std::string_view kMessageLog = "message_log";

struct KeyValue {
    std::string_view key, value;
};

// Cuts at the first '=', so "a=b=c" gives key "a" and value "b=c"; without one the whole text is
// the key and the value is empty.
KeyValue Split(std::string_view keyEqualsValue) {
    const std::size_t eq = keyEqualsValue.find('=');
    if (eq == std::string_view::npos) return {keyEqualsValue, {}};
    return {keyEqualsValue.substr(0, eq), keyEqualsValue.substr(eq + 1)};
}

std::optional<uint64_t> ParseSeed(std::string_view text) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so the end check is what refuses "12x"; a sign, a
    // leading space or a number past 64 bits is refused too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A parameter's name as the log shows it: names are short words, anything else is cut, so a
// crafted address cannot fill the log.
std::string ShownName(std::string_view name) {
    constexpr std::size_t kMax = 40;
    std::string shown;
    for (char c : name.substr(0, kMax)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (name.size() > kMax) shown += "...";
    return shown.empty() ? "(no name)" : shown;
}

}  // namespace

PageSettings PageSettings::Read(std::span<const std::string_view> args, Config& config) {
    PageSettings out;
    std::vector<std::string> ignored;
    auto ignore = [&](std::string_view key) {
        std::string name = ShownName(key);
        for (const std::string& already : ignored)
            if (already == name) return;
        ignored.push_back(std::move(name));
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if ((option != "--site" && option != "--address") || i + 1 == args.size()) {
            out.errors.push_back("the page passed an argument the app does not know: " + ShownName(option));
            continue;
        }
        const KeyValue kv = Split(args[++i]);
        if (option == "--site") {
            ConfigResult r = config.ApplySetting(kv.key, kv.value, kSiteSource);
            for (std::string& e : r.errors) out.errors.push_back(std::move(e));
        } else if (kv.key == kSeed) {
            // A later bad seed does not clear an earlier good one: seed=5 then seed=x keeps 5 and
            // lists seed as ignored.
            if (auto seed = ParseSeed(kv.value))
                out.seed = seed;
            else
                ignore(kv.key);
        } else if (kv.key == kMessageLog) {
            // The error text is dropped because it can quote the value; the name alone goes to the
            // log.
            if (!config.ApplySetting(kv.key, kv.value, "address").Ok()) ignore(kv.key);
        } else {
            ignore(kv.key);
        }
    }
    if (!ignored.empty()) {
        std::string line =
            "Address parameters ignored (a link may set only seed and message_log, to valid values; "
            "the site's settings come from its config.json):";
        for (std::size_t i = 0; i < ignored.size(); ++i) line += (i ? ", " : " ") + ignored[i];
        out.logLines.push_back(std::move(line));
    }
    return out;
}

PageSettings PageSettings::Read(int argc, const char* const* argv, Config& config) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program name. The views point into argv, which outlives the call.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Read(args, config);
}

}  // namespace ecto
