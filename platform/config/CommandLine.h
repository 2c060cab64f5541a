#pragma once
// The command line of ectometer, parsed into a plain CommandLineOptions record. Every option
// takes "--name value" and "--name=value" alike. The parser prints nothing and never exits:
// when the program should stop at once (--help, --version, a bad argument) the result says
// what to print where and with which status to exit, and main() does it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config/ConfigKeys.h"

namespace ecto {

struct CommandLineOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;                 // every log line on stderr, not only warnings
    std::optional<std::uint64_t> frames;  // run this many frames, then quit
    std::optional<double> seconds;        // run this long (frame time), then quit
    std::optional<std::uint64_t> seed;    // seed of the random service
    std::string prefsDir;                 // empty: the default preference folder
    std::string configFile;               // empty: the default config file, which may be absent
    std::vector<std::string> sets;        // "KEY=VALUE" overrides, applied after the file in order
    std::string script;                   // automation script; "-" is standard input
    std::string screenshot;               // a .png written after the run
    double fixedDt = 1.0 / 60.0;          // frame time of headless runs, seconds
    int width = 540, height = 960;        // screen size: the window's at start, a headless run's
    bool sizeGiven = false;               // --size: else the window opens where it was left
};

struct CommandLineResult {
    CommandLineOptions options;
    // Set when the program should stop now: print `out` to stdout and `err` to stderr, then
    // exit with this status (0 after --help or --version, 2 after a bad argument).
    std::optional<int> exitStatus;
    std::string out;
    std::string err;
};

class CommandLine {
public:
    // `args` excludes the program name; `version` is what --version prints after "ectometer ".
    static CommandLineResult Parse(const std::vector<std::string_view>& args, std::string_view version);
    static CommandLineResult Parse(int argc, const char* const* argv, std::string_view version);

    // The --help text: every option with a line of help, then every config key with its type
    // and default (secrets show "<hidden>").
    static std::string Usage(std::span<const ConfigKey> keys = ConfigKeys::All());
};

}  // namespace ecto
