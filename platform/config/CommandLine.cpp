/*
 * Turns the argument list into a CommandLineOptions record through one table, kOptions, which
 * drives both the parsing and the help text. ParseInto splits an argument into name and value,
 * finds the row and lets the row's function check and store the value; the first refusal ends the
 * parse. Parse then turns the outcome into output text and an exit status, or leaves the status
 * unset when the program should go on. Settings given with --set are collected here as text,
 * without a look at whether the key exists.
 */
#include "platform/config/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "platform/config/Config.h"
#include "platform/config/ConfigKeys.h"

namespace ecto {

namespace {

// Stores an option's value in the options; returns why the value is refused, or empty.
using ApplyFn = std::string (*)(CommandLineOptions&, std::string_view value);

// An empty valueName changes the parse as well as the help: ParseInto then refuses "=VALUE" and
// calls `apply` with an empty value.
struct OptionSpec {
    std::string_view name;       // without the leading "--"
    std::string_view valueName;  // empty for a flag
    std::string_view help;
    ApplyFn apply;
};

// A run's length and step are bounded so that the number of frames they make (seconds / step)
// is always a whole number the app can count: 1e30 s, or a step of 1e-300 s, would overflow it.
constexpr double kMaxRunSeconds = 1000000;  // 11.5 days
// At the extremes, 1000000 s in steps of 0.0001 s make 10^10 frames: too many for 32 bits, well
// within 64.
constexpr double kMinFixedDt = 0.0001;
constexpr double kMaxFixedDt = 1;

// Takes the whole text or nothing: from_chars must stop exactly at the end, so "12x", " 12", "+5"
// and "-1" are refused, as is a number beyond 64 bits.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An empty field means "not given" in the options, so "--config=" is refused here rather than
// quietly selecting the default file. The field keeps its old value on refusal.
std::string NeedPath(std::string& field, std::string_view value) {
    if (value.empty()) return "needs a non-empty value";
    field = value;
    return {};
}

// The upper bound also makes the narrowing of a parsed side to int lossless.
constexpr std::uint64_t kMinScreenSide = 64, kMaxScreenSide = 8192;

// Lowers ASCII letters by hand, so the locale has no say: "shot.PNG" passes.
bool EndsWithPng(std::string_view s) {
    if (s.size() < 4) return false;
    std::string_view ext = s.substr(s.size() - 4);
    std::string_view png = ".png";
    for (std::size_t i = 0; i < 4; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != png[i]) return false;
    }
    return true;
}

// Every option, in the order --help lists them. Adding an option is one row here plus its
// field in CommandLineOptions and a line in docs/configuration.md.
const OptionSpec kOptions[] = {
    {"help", "", "print this help and exit",
     [](CommandLineOptions& o, std::string_view) {
         o.help = true;
         return std::string();
     }},
    {"version", "", "print the version and exit",
     [](CommandLineOptions& o, std::string_view) {
         o.version = true;
         return std::string();
     }},
    {"headless", "", "run without a window",
     [](CommandLineOptions& o, std::string_view) {
         o.headless = true;
         return std::string();
     }},
    {"verbose", "", "print every log line on standard error, not only warnings and errors",
     [](CommandLineOptions& o, std::string_view) {
         o.verbose = true;
         return std::string();
     }},
    {"frames", "N", "run N frames, then quit",
     [](CommandLineOptions& o, std::string_view v) {
         // The field takes the parse result as it is: refused text leaves it empty, and that
         // emptiness selects the message. 0 is a value, so "--frames 0" is accepted.
         o.frames = ParseUnsigned(v);
         return o.frames ? std::string() : std::string("expects a whole number of frames");
     }},
    {"seconds", "S", "run S seconds of frame time (0 to 1000000), then quit",
     [](CommandLineOptions& o, std::string_view v) {
         std::optional<double> s = Config::ParseFloat(v);
         if (!s || *s < 0 || *s > kMaxRunSeconds)
             return "expects a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds));
         o.seconds = *s;
         return std::string();
     }},
    {"seed", "N", "seed of the random service (unsigned 64-bit)",
     [](CommandLineOptions& o, std::string_view v) {
         o.seed = ParseUnsigned(v);
         return o.seed ? std::string() : std::string("expects a whole number from 0 to 18446744073709551615");
     }},
    {"prefs-dir", "DIR", "folder of the preference store",
     [](CommandLineOptions& o, std::string_view v) { return NeedPath(o.prefsDir, v); }},
    {"config", "FILE", "read settings from FILE instead of $XDG_CONFIG_HOME/ectometer/config",
     [](CommandLineOptions& o, std::string_view v) { return NeedPath(o.configFile, v); }},
    {"set", "KEY=VALUE", "override a config key; repeatable, applied after the file, in order",
     [](CommandLineOptions& o, std::string_view v) {
         // The first '=' separates, so "a=b=c" is key "a" with value "b=c". A missing key is
         // refused, while an empty value ("a=") passes.
         std::size_t eq = v.find('=');
         if (eq == std::string_view::npos || eq == 0) return std::string("expects KEY=VALUE");
         // Appends, where the other options that take a value overwrite: of two --size options the
         // last one counts.
         o.sets.emplace_back(v);
         return std::string();
     }},
    {"script", "FILE", "run the automation script FILE (\"-\" reads standard input)",
     [](CommandLineOptions& o, std::string_view v) { return NeedPath(o.script, v); }},
    {"screenshot", "FILE.png", "write a screenshot to FILE.png after the run",
     [](CommandLineOptions& o, std::string_view v) {
         if (!EndsWithPng(v)) return std::string("expects a file name ending in .png");
         o.screenshot = v;
         return std::string();
     }},
    {"size", "WxH",
     "screen size in pixels: the window's at start (default: where it was left, at first 85% of the display's height), "
     "a headless run's (default 540x960)",
     [](CommandLineOptions& o, std::string_view v) {
         // "390x844" gives 390 and 844. "390x" fails on its empty half and "1x2x3" on its right
         // half "2x3", since ParseUnsigned wants the whole text to be digits.
         const std::size_t x = v.find('x');
         const auto w = x == std::string_view::npos ? std::nullopt : ParseUnsigned(v.substr(0, x));
         const auto h = x == std::string_view::npos ? std::nullopt : ParseUnsigned(v.substr(x + 1));
         if (!w || !h || *w < kMinScreenSide || *h < kMinScreenSide || *w > kMaxScreenSide || *h > kMaxScreenSide)
             return "expects WIDTHxHEIGHT, each from " + std::to_string(kMinScreenSide) + " to " +
                    std::to_string(kMaxScreenSide) + " (as 390x844)";
         o.width = static_cast<int>(*w);
         o.height = static_cast<int>(*h);
         // Width and height have defaults, so this flag alone tells a given 540x960 from no --size
         // at all.
         o.sizeGiven = true;
         return std::string();
     }},
    {"fixed-dt", "SECONDS", "frame time of headless runs, 0.0001 to 1 (default 1/60)",
     [](CommandLineOptions& o, std::string_view v) {
         std::optional<double> dt = Config::ParseFloat(v);
         if (!dt || *dt < kMinFixedDt || *dt > kMaxFixedDt)
             return std::string("expects a number of seconds from 0.0001 to 1");
         o.fixedDt = *dt;
         return std::string();
     }},
};

// Matches the exact name, case included, with no abbreviations: "verb" does not find "verbose".
// The pointer leads into the static table and stays valid.
const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& opt : kOptions) {
        if (opt.name == name) return &opt;
    }
    return nullptr;
}

// The reason `args` cannot run, or empty; fills `options` as it goes.
std::string ParseInto(const std::vector<std::string_view>& args, CommandLineOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A bare "--" counts as a stray argument, not as an end-of-options mark, and so does
        // anything with a single dash.
        if (!arg.starts_with("--") || arg == "--") {
            // Not echoed: a stray argument is often a value pasted in the wrong place, a
            // password included.
            return "unexpected argument at position " + std::to_string(i + 1);
        }
        std::string_view body = arg.substr(2);
        // Splitting at the first '=' lets "--set=KEY=VALUE" give the name "set" and the value
        // "KEY=VALUE". Without an '=', eq is npos and the name is the whole body.
        std::size_t eq = body.find('=');
        std::string_view name = body.substr(0, eq);
        const OptionSpec* opt = FindOption(name);
        std::string dashed = "--" + std::string(name);
        // The message carries the name alone; whatever followed an '=' stays out of it.
        if (!opt) return "unknown option " + dashed;
        std::string_view value;
        if (opt->valueName.empty()) {
            if (eq != std::string_view::npos) return "option " + dashed + " takes no value";
        } else if (eq != std::string_view::npos) {
            // May be empty, as in "--size="; the row's own function decides about that.
            value = body.substr(eq + 1);
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            // Moves the loop past the argument it uses. "-" and "-5" are taken as values, but text
            // starting with "--" is not and must be written as "--script=--name".
            value = args[++i];
        } else {
            return "option " + dashed + " needs a value: " + dashed + " " + std::string(opt->valueName);
        }
        std::string refused = opt->apply(options, value);
        if (!refused.empty()) return "option " + dashed + " " + refused;
    }
    return {};
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

CommandLineResult CommandLine::Parse(const std::vector<std::string_view>& args, std::string_view version) {
    CommandLineResult result;
    std::string error = ParseInto(args, result.options);
    // A bad argument outranks --help, and --help outranks --version. On an error the options still
    // hold what was stored before the bad argument.
    if (!error.empty()) {
        result.err = "ectometer: " + error + "\n\n" + Usage();
        result.exitStatus = 2;
    } else if (result.options.help) {
        result.out = Usage();
        result.exitStatus = 0;
    } else if (result.options.version) {
        result.out = "ectometer " + std::string(version) + "\n";
        result.exitStatus = 0;
    }
    return result;
}

// Starts at 1 to pass over the program name. The views point into argv only during the parse: the
// options copy the text they keep.
CommandLineResult CommandLine::Parse(int argc, const char* const* argv, std::string_view version) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, version);
}

std::string CommandLine::Usage(std::span<const ConfigKey> keys) {
    std::string out = "Usage: ectometer [options]\n\nOptions:\n";
    std::size_t width = 0;
    for (const OptionSpec& opt : kOptions) {
        // The 3 stands for "--" and the blank before the value name: "--seconds S" is 7 + 1 + 3 =
        // 11 characters.
        width = std::max(width, opt.name.size() + opt.valueName.size() + 3);
    }
    for (const OptionSpec& opt : kOptions) {
        std::string left = "--" + std::string(opt.name);
        if (!opt.valueName.empty()) left += " " + std::string(opt.valueName);
        out += "  " + Padded(left, width) + "  " + std::string(opt.help) + "\n";
    }
    out += "Options that take a value also accept --option=VALUE.\n";

    // A line ending in a colon is a heading for help2man: keep it a plain phrase.
    out += "\nConfig keys:\n";
    out += "  Each is a line KEY = VALUE in the config file, or --set KEY=VALUE.\n";
    // Starts afresh, because the keys have a column of their own.
    width = 0;
    for (const ConfigKey& key : keys) width = std::max(width, key.name.size());
    for (const ConfigKey& key : keys) {
        // A secret key's default is hidden even when it is empty; another empty default appears as
        // a pair of quotes so that the line does not end in nothing.
        std::string shown = key.secret ? "<hidden>" : key.defaultValue.empty() ? "\"\"" : std::string(key.defaultValue);
        out += "  " + Padded(std::string(key.name), width) + "  " + ConfigKeys::TypeText(key) + ", default " + shown +
               "\n";
        out += "  " + std::string(width, ' ') + "  " + std::string(key.doc) + "\n";
    }
    out += "\nSee docs/configuration.md for the config file's location and format.\n";
    return out;
}

}  // namespace ecto
