#include "platform/core/LanguageChoice.h"

#include <algorithm>
#include <array>

namespace ecto {

namespace {

// Keep in step with po/LINGUAS (tests/platform/core/LanguageChoiceTest.cpp checks it).
constexpr std::array<std::string_view, 9> kLanguages{"en", "es", "pt_BR", "de", "fr", "ru", "uk", "it", "pl"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "de_AT.UTF-8@euro", "pt-br" -> "de_AT", "pt_BR": language in lower case, region in upper case,
// codeset and modifier dropped. Anything that is not letters is left as it is, to match nothing.
std::string Normalise(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::string out;
    bool region = false;
    for (char c : tag) {
        if (c == '-' || c == '_') {
            if (region) break;  // "zh_Hant_TW", "de-DE-1996": the first two parts decide
            region = true;
            out += '_';
        } else {
            out += region ? Upper(c) : Lower(c);
        }
    }
    return out;
}

bool IsLocaleC(std::string_view locale) {
    const std::string_view base = locale.substr(0, locale.find('.'));
    return base == "C" || base == "POSIX";
}

}  // namespace

std::span<const std::string_view> LanguageChoice::Available() { return kLanguages; }

std::string LanguageChoice::Match(std::string_view wanted) {
    const std::string tag = Normalise(wanted);
    if (tag.empty()) return {};
    const std::string base = tag.substr(0, tag.find('_'));
    for (std::string_view have : kLanguages)
        if (have == tag) return std::string(have);
    for (std::string_view have : kLanguages)
        if (have == base) return std::string(have);
    // Another region of the same language beats a language the user did not ask for.
    for (std::string_view have : kLanguages)
        if (have.substr(0, have.find('_')) == base) return std::string(have);
    return {};
}

std::string LanguageChoice::Choose(std::string_view setting, std::span<const std::string> userLanguages) {
    if (setting != "auto") {
        std::string match = Match(setting);
        return match.empty() ? std::string(kEnglish) : match;
    }
    for (const std::string& wanted : userLanguages) {
        std::string match = Match(wanted);
        if (!match.empty()) return match;
    }
    return std::string(kEnglish);
}

std::vector<std::string> LanguageChoice::FromEnvironment(std::string_view language, std::string_view lcAll,
                                                         std::string_view lcMessages, std::string_view lang) {
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (locale.empty() || IsLocaleC(locale)) return {std::string(kEnglish)};
    std::vector<std::string> out = Split(language, ':');
    out.emplace_back(locale);
    return out;
}

std::vector<std::string> LanguageChoice::Split(std::string_view list, char separator) {
    std::vector<std::string> out;
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(separator, start), list.size());
        if (end > start) out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace ecto
