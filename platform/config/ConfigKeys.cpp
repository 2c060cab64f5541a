#include "platform/config/ConfigKeys.h"

namespace ecto {

namespace {

// Keep this table and the key table of docs/configuration.md in step.
constexpr ConfigKey kKeys[] = {
    {.name = "message_log",
     .type = ConfigType::Bool,
     .defaultValue = "false",
     .doc = "Whether the on-screen message log panel is enabled."},
    {.name = "emf_model",
     .type = ConfigType::Choice,
     .defaultValue = "SceneDeviceMainNewNew",
     .doc = "Which EMF meter controller the main skin carries.",
     .choices = {"SceneDeviceMainNewNew", "SceneDeviceMain", "SceneDeviceMainNew"}},
};

}  // namespace

std::span<const ConfigKey> ConfigKeys::All() { return kKeys; }

const ConfigKey* ConfigKeys::Find(std::string_view name) {
    for (const ConfigKey& key : kKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

std::span<const std::string_view> ConfigKeys::Choices(const ConfigKey& key) {
    std::size_t n = 0;
    while (n < key.choices.size() && !key.choices[n].empty()) ++n;
    return std::span<const std::string_view>(key.choices.data(), n);
}

std::string ConfigKeys::TypeText(const ConfigKey& key) {
    switch (key.type) {
        case ConfigType::String: return "string";
        case ConfigType::Int: return "int";
        case ConfigType::Float: return "float";
        case ConfigType::Bool: return "bool";
        case ConfigType::Choice: break;
    }
    std::string text = "one of ";
    bool first = true;
    for (std::string_view choice : Choices(key)) {
        if (!first) text += ", ";
        text += choice;
        first = false;
    }
    return text;
}

}  // namespace ecto
