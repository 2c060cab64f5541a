#pragma once
// The one table of config keys the app knows. Each row declares a key's name, type, default
// (written as it would be in the config file), one-line doc, the allowed values of a choice
// key, and whether the key is a secret. Config, the --help text and the dumps all read this
// table; docs/configuration.md lists the same rows (a test keeps the two in step).
//
// Adding a key is one row in ConfigKeys.cpp plus one row in docs/configuration.md.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ecto {

enum class ConfigType { String, Int, Float, Bool, Choice };

struct ConfigKey {
    static constexpr std::size_t kMaxChoices = 8;

    std::string_view name;
    ConfigType type = ConfigType::String;
    std::string_view defaultValue;                        // as written in the config file, without quotes
    std::string_view doc;                                 // one line, shown by --help
    std::array<std::string_view, kMaxChoices> choices{};  // Choice keys only; unused slots empty
    bool secret = false;                                  // never logged or printed: dumps and --help show "<hidden>"
    // A rule beyond the type: the reason a value of the right type is refused anyway (without
    // the value itself), or empty when it is accepted. Null: every value of the type is.
    std::string_view (*refuse)(std::string_view value) = nullptr;
};

class ConfigKeys {
public:
    static std::span<const ConfigKey> All();
    // Null when no key has that name.
    static const ConfigKey* Find(std::string_view name);
    // The choices of a Choice key, in table order.
    static std::span<const std::string_view> Choices(const ConfigKey& key);
    // "string", "int", "float", "bool", or "one of A, B, C".
    static std::string TypeText(const ConfigKey& key);
};

}  // namespace ecto
