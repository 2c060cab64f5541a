#pragma once
// The language the app speaks: one engine, one catalogue (po/<language>.po, compiled by the
// build into <asset root>/locale/<language>.mo). Chosen once at start (Load), before the first
// scene is built, so every label is made in its language and nothing is translated per frame.
// Without a catalogue (English, a test's engine, a missing or damaged file) every text is its
// English original.
//
// A text the user reads goes through one of the marks below, which scripts/pot.sh hands to
// xgettext to make the template po/ectometer.pot:
//   Tr(engine, "Back")                                  a text, translated now
//   TrN(engine, "{n} detector", "{n} detectors", n)     a text that counts, in the right form
//   TrNoop("Loading")                                   marked only: a table's or a caller's
//                                                       English text, translated where shown
// Texts with a value in them name it: "{folder}", filled by TrFill, so a translation may move it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Catalogue.h"

namespace ecto {

class Engine;

class Translations {
public:
    static Translations& Of(Engine& engine);

    // Chooses the language (LanguageChoice::Choose over the `language` setting and the user's
    // list) and reads its catalogue from the engine's assets. A missing or damaged catalogue is
    // one warning and English.
    static void Load(Engine& engine, std::span<const std::string> userLanguages);
    // The catalogue of `language` ("en": none). Tests hand in their own.
    void Use(std::string language, std::optional<Catalogue> catalogue);

    const std::string& Language() const { return _language; }
    std::string_view Text(std::string_view msgid) const;
    std::string_view Plural(std::string_view singular, std::string_view plural, unsigned long n) const;
    const Catalogue* GetCatalogue() const { return _catalogue ? &*_catalogue : nullptr; }

private:
    std::string _language = "en";
    std::optional<Catalogue> _catalogue;
};

std::string Tr(Engine& engine, std::string_view msgid);
// The form for `n`, with "{n}" in it filled.
std::string TrN(Engine& engine, std::string_view singular, std::string_view plural, unsigned long n);
constexpr const char* TrNoop(const char* msgid) { return msgid; }
// `text` with every "{name}" replaced by `value`.
std::string TrFill(std::string text, std::string_view name, std::string_view value);

}  // namespace ecto
