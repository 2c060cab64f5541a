#pragma once
// The settings of the browser page. The page's script (web/page/page.js) hands the app two
// sources as arguments:
//
//   --site KEY=VALUE     one per key of the site's own config.json (same origin): every key of
//                        the config file may be set there, and a bad one stops the app with a
//                        message in the page's words (`config.json: key "K": ...`)
//   --address KEY=VALUE  one per parameter of the page's address, in order
//
// Of the address only `seed` and `message_log` are taken. Anyone can send a link, so a link
// must not re-point an installation at another server, change its keys or its share text, nor
// stop the app (a tracking parameter such as `fbclid` is added by the sites a link passes
// through): every other parameter, and a taken one with a value that does not parse, is ignored
// with one log line, which names parameters and never shows their values.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class Config;

class PageSettings {
public:
    // Where config.json's messages say a setting came from.
    static constexpr std::string_view kSiteSource = "config.json";

    // Applies the arguments to `config` in order (the address after the site, so a link's
    // `message_log` wins over the site's).
    static PageSettings Read(std::span<const std::string_view> args, Config& config);
    static PageSettings Read(int argc, const char* const* argv, Config& config);

    std::optional<uint64_t> seed;       // the address's seed, when it gave a valid one
    std::vector<std::string> errors;    // config.json's problems, one line each: the app does not start
    std::vector<std::string> logLines;  // for the app's log once it runs
};

}  // namespace ecto
