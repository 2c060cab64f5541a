#pragma once
// Which of the app's languages to speak. The `language` setting names one ("de", "pt-BR",
// "pt_BR", "de_AT.UTF-8" all work), or says "auto": then the user's own list decides, most
// wanted first (the desktop's environment, the browser's navigator.languages). A language the
// app does not have falls back, with no error, to its base language ("de_AT" to "de"), then to
// another region of it ("pt_PT" to "pt_BR"), then to the next wanted one, and in the end to
// English.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecto {

class LanguageChoice {
public:
    // The languages with a catalogue (po/LINGUAS), and English, which needs none.
    static constexpr std::string_view kEnglish = "en";
    static std::span<const std::string_view> Available();

    // The app's code of `wanted` ("pt-br" -> "pt_BR"), or empty when the app has no such language.
    static std::string Match(std::string_view wanted);
    // The language to speak for the setting's value and the user's list.
    static std::string Choose(std::string_view setting, std::span<const std::string> userLanguages);

    // The user's list on the desktop, as gettext reads it: with the messages locale (the first
    // set of LC_ALL, LC_MESSAGES, LANG) at "C" or "POSIX", or none at all, English alone;
    // otherwise LANGUAGE's colon-separated list, then that locale.
    static std::vector<std::string> FromEnvironment(std::string_view language, std::string_view lcAll,
                                                    std::string_view lcMessages, std::string_view lang);
    // The non-empty entries of a list such as LANGUAGE's "de:fr" or the browser's "de-DE,en".
    static std::vector<std::string> Split(std::string_view list, char separator);
};

}  // namespace ecto
