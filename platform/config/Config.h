#pragma once
// The app's settings: every key of ConfigKeys at its default, then the config file, then each
// --set KEY=VALUE override in order. The file format and the keys are documented in
// docs/configuration.md.
//
// Failures (an unreadable file, an unknown key, a malformed value) come back as a ConfigResult
// of messages naming the file and line or the --set argument; the caller prints them and stops
// the app. Nothing here throws, logs or exits. A part of the input that has an error is not
// applied: a file with any bad line changes no key at all.
//
// Reading a key that ConfigKeys does not declare, or reading it as the wrong type, is a
// programmer's mistake and asserts. Values of secret keys never appear in any message or dump.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/config/ConfigKeys.h"

namespace ecto {

struct ConfigResult {
    std::vector<std::string> errors;  // one line each, ready to print
    bool Ok() const { return errors.empty(); }
    void Append(ConfigResult other);
};

class Config {
public:
    // Largest config file read; anything bigger is an error rather than a long read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // Every key of `keys` at its default. The app uses the one table; tests pass their own.
    // The table is not copied and must outlive the Config (both are static arrays).
    explicit Config(std::span<const ConfigKey> keys = ConfigKeys::All());

    // Startup in one call: the file named by --config (when `configFile` is empty, the default
    // location, which may be absent), then every "KEY=VALUE" of --set in order.
    ConfigResult Load(std::string_view configFile, std::span<const std::string> overrides);

    // Reads one file. A missing file is an error only when `mustExist`.
    ConfigResult LoadFile(const std::string& path, bool mustExist);
    // Parses config file text; `source` names it in messages ("<source>:<line>: ...").
    ConfigResult LoadText(std::string_view text, std::string_view source);
    // One "KEY=VALUE" as given to --set. The value is taken literally (the shell has already
    // removed any quotes), so it may hold spaces, '#' and quotes.
    ConfigResult ApplyOverride(std::string_view keyEqualsValue);
    // One key and value from a document of settings other than the config file (the web
    // page's config.json); messages name `source` and the key as the file's do, without a line:
    // `config.json: key "message_log": "maybe" is not a bool (...)`.
    ConfigResult ApplySetting(std::string_view name, std::string_view text, std::string_view source);

    std::string GetString(std::string_view key) const;  // String and Choice keys
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    // "key = value" lines in table order, in config file syntax; secrets show "<hidden>".
    std::string Dump() const;

    // $XDG_CONFIG_HOME/ectometer/config, or $HOME/.config/ectometer/config when
    // XDG_CONFIG_HOME is unset or empty; empty when neither is set.
    static std::string DefaultPath();
    static std::string DefaultPathFor(std::string_view xdgConfigHome, std::string_view home);

    // Checks `text` as a value of `key`: empty when it is valid, else why not (without the
    // value itself, so that it is safe for secrets).
    static std::string CheckValue(const ConfigKey& key, std::string_view text);

    // The number grammar of config values, shared with the command line. Int: an optional '-'
    // and decimal digits, within 32 bits. Float: an optional '-', digits with an optional
    // fraction and exponent ("1", "-0.5", "2e-3", ".5"), finite; no "inf", "nan", hex or '+'.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<double> ParseFloat(std::string_view text);
    // true/false, 1/0, yes/no, on/off, in any letter case.
    static std::optional<bool> ParseBool(std::string_view text);

private:
    using Value = std::variant<std::string, int, float, bool>;

    static std::optional<Value> ParseValue(const ConfigKey& key, std::string_view text);
    // The key's slot, asserting that it is declared with type `wanted` (`caller` names the
    // getter for the message); null after a failed check in a release build.
    const Value* Slot(std::string_view key, ConfigType wanted, const char* caller) const;
    const ConfigKey* Find(std::string_view name) const;
    std::size_t IndexOf(const ConfigKey& key) const { return static_cast<std::size_t>(&key - _keys.data()); }
    void Assign(const ConfigKey& key, Value value) { _values[IndexOf(key)] = std::move(value); }

    std::span<const ConfigKey> _keys;
    std::vector<Value> _values;  // in the order of _keys
};

}  // namespace ecto
