/*
 * Looks a key name up by its lower-case form: first in a table of named keys, then as a single
 * letter or digit, then as a function key.
 */
#include "platform/core/KeyNames.h"

#include <algorithm>
#include <cctype>

namespace ecto {

namespace {

// The lambda takes unsigned char because tolower is undefined for most negative values, which a
// plain char can hold for text outside ASCII.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string KeyNames::App(std::string_view name) {
    // SDL's names for the keys the app listens to, and the usual short forms.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"return", "Enter"},
        {"enter", "Enter"},
        {"keypad enter", "Enter"},
        {"kp enter", "Enter"},
        {"escape", "Escape"},
        {"esc", "Escape"},
        {"ac back", "Escape"},
        {"space", "Space"},
        {"tab", "Tab"},
        {"shift+tab", "Shift+Tab"},
        {"backspace", "Backspace"},
        {"delete", "Delete"},
        {"home", "Home"},
        {"end", "End"},
        {"pageup", "PageUp"},
        {"pagedown", "PageDown"},
    };
    const std::string lower = Lower(name);
    for (const auto& [from, to] : kNames)
        if (lower == from) return std::string(to);
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(lower[0]))));
    // At most two digits follow the f, so stoi cannot overflow. "f05" gives "F5", while "f0" and
    // "f25" fall through.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
        std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const int n = std::stoi(lower.substr(1));
        if (n >= 1 && n <= 24) return "F" + std::to_string(n);
    }
    // Returns `name` rather than `lower`, so an unknown key keeps the caller's capitals.
    return std::string(name);
}

}  // namespace ecto
