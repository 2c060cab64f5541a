/*
 * Holds the constant table of settings, the lookups over it and the one value rule that goes
 * beyond a type. The rows live in static storage, so the span from All and the pointers from Find
 * stay valid for the whole run. A row's refuse function gets the value as text and answers with a
 * reason; an empty answer means accepted.
 */
#include "platform/config/ConfigKeys.h"

namespace ecto {

namespace {

// The maker's server serves the settings and the pages the app opens (privacy, other apps), all
// over https: a plain-http address is refused here, once, for every use. The settings address
// is the base + "/games/settings/" + id, so a trailing slash would double it.
std::string_view RefuseServerAddress(std::string_view address) {
    // Empty is the key's own default, so it has to pass before the scheme is looked at.
    if (address.empty()) return {};
    constexpr std::string_view kHttps = "https://";
    bool https = address.size() > kHttps.size();
    for (std::size_t i = 0; https && i < kHttps.size(); ++i) {
        char c = address[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        https = c == kHttps[i];
    }
    if (!https) return "is not an https:// address; the server is reached over https only (https://example.org)";
    return address.ends_with('/') ? "ends in a slash; give the address without it (https://example.org)"
                                  : std::string_view();
}

// Keep this table and the key table of docs/configuration.md in step.
constexpr ConfigKey kKeys[] = {
    {.name = "language",
     .type = ConfigType::String,
     .defaultValue = "auto",
     .doc = "The language of the app's texts: auto (the system's or the browser's), or a code: en, es, pt_BR, de, fr, "
            "ru, uk, it, pl; any other gives English."},
    {.name = "message_log",
     .type = ConfigType::Bool,
     .defaultValue = "false",
     .doc = "Whether the on-screen message log panel is enabled."},
    {.name = "emf_model",
     .type = ConfigType::Choice,
     .defaultValue = "SceneDeviceMainNewNew",
     .doc = "Which EMF meter controller the main skin carries.",
     .choices = {"SceneDeviceMainNewNew", "SceneDeviceMain", "SceneDeviceMainNew"}},
    {.name = "server_base_address",
     .type = ConfigType::String,
     .defaultValue = "",
     .doc = "HTTPS base address of the maker's web server, no trailing slash; empty: no settings request.",
     .refuse = RefuseServerAddress},
    {.name = "settings_id",
     .type = ConfigType::String,
     .defaultValue = "ectometer",
     .doc = "The app's id on the web server (letters, digits, '.', '_', '-'); ends the settings address."},
    {.name = "android_app_id",
     .type = ConfigType::String,
     .defaultValue = "com.ectometer.app",
     .doc = "The app's id in the phone's app store; the rate suggestion opens its store page."},
    {.name = "tls_ca_file",
     .type = ConfigType::String,
     .defaultValue = "",
     .doc = "PEM file of the certificate authorities trusted for HTTPS; empty: the system's store."},
    {.name = "ads_app_key",
     .type = ConfigType::String,
     .defaultValue = "9c3e81f0a2d56b47e09c1fd83a6b2e5f0d47a19c8e2b63f5",
     .doc = "Application key of the advertising SDK.",
     .secret = true},
    {.name = "share_text",
     .type = ConfigType::String,
     .defaultValue = "",
     .doc = "Text handed to the share sheet; empty: three hashtags, a line break and the share page address."},
};

}  // namespace

std::span<const ConfigKey> ConfigKeys::All() { return kKeys; }

// The match is exact and case-sensitive, by a linear scan; were a name in two rows, the first
// would win.
const ConfigKey* ConfigKeys::Find(std::string_view name) {
    for (const ConfigKey& key : kKeys) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

std::span<const std::string_view> ConfigKeys::Choices(const ConfigKey& key) {
    // Counts up to the first empty slot, so a row must fill its choices from the front: one placed
    // after a gap would not be seen. The three names of emf_model give n = 3, and a full array
    // stops at its size. The span points into the key's own array and must not outlive the key.
    std::size_t n = 0;
    while (n < key.choices.size() && !key.choices[n].empty()) ++n;
    return std::span<const std::string_view>(key.choices.data(), n);
}

std::string ConfigKeys::TypeText(const ConfigKey& key) {
    switch (key.type) {
        case ConfigType::String:
            return "string";
        case ConfigType::Int:
            return "int";
        case ConfigType::Float:
            return "float";
        case ConfigType::Bool:
            return "bool";
        case ConfigType::Choice:
            break;
    }
    // Choice alone gets here, the other types having returned. For emf_model the text is "one of
    // SceneDeviceMainNewNew, SceneDeviceMain, SceneDeviceMainNew".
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
