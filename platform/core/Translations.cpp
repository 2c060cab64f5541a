/*
 * Settles the app's language once and answers text lookups from the Translations record held by
 * the engine. Load turns the setting and the user's list into a language, reads and parses its
 * catalogue, and stores both through Use; a file that cannot be read or parsed stores English with
 * no catalogue instead. Tr and TrN look texts up in that record and return their own copies.
 */
#include "platform/core/Translations.h"

#include <fstream>
#include <iterator>

#include "platform/config/Config.h"
#include "platform/core/Engine.h"
#include "platform/core/LanguageChoice.h"
#include "platform/core/Log.h"

namespace ecto {

namespace {

// A catalogue is a few tens of kilobytes; anything much bigger is not one of ours.
constexpr std::streamsize kMaxCatalogueBytes = 4 << 20;

// False for a file that cannot be opened or exceeds the cap, so Load reports both as a missing
// catalogue.
bool ReadSmallFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && static_cast<std::streamsize>(out.size()) <= kMaxCatalogueBytes;
}

}  // namespace

Translations& Translations::Of(Engine& engine) { return engine.Record<Translations>(); }

void Translations::Load(Engine& engine, std::span<const std::string> userLanguages) {
    const std::string setting = engine.GetConfig().GetString("language");
    const std::string language = LanguageChoice::Choose(setting, userLanguages);
    Translations& t = Of(engine);
    if (language == LanguageChoice::kEnglish) {
        t.Use(language, std::nullopt);
        return;
    }
    const std::string path = engine.AssetRoot() + "/locale/" + language + ".mo";
    std::string bytes, error;
    if (!ReadSmallFile(path, bytes)) {
        engine.GetLog().Warn("Language " + language + ": no catalogue at " + path + "; speaking English");
        t.Use(std::string(LanguageChoice::kEnglish), std::nullopt);
        return;
    }
    std::optional<Catalogue> catalogue = Catalogue::Parse(bytes, &error);
    if (!catalogue) {
        engine.GetLog().Warn("Language " + language + ": " + path + " is damaged (" + error + "); speaking English");
        t.Use(std::string(LanguageChoice::kEnglish), std::nullopt);
        return;
    }
    // Not a reason to give up the catalogue: it is still stored below, so its other texts stay
    // translated.
    if (catalogue->PluralRuleBroken())
        engine.GetLog().Warn("Language " + language + ": the catalogue's plural rule is malformed; English plurals");
    engine.GetLog().Write("Language: " + language);
    t.Use(language, std::move(catalogue));
}

void Translations::Use(std::string language, std::optional<Catalogue> catalogue) {
    _language = std::move(language);
    _catalogue = std::move(catalogue);
}

std::string_view Translations::Text(std::string_view msgid) const {
    return _catalogue ? _catalogue->Text(msgid) : msgid;
}

std::string_view Translations::Plural(std::string_view singular, std::string_view plural, unsigned long n) const {
    if (_catalogue) return _catalogue->Plural(singular, plural, n);
    // English rule: 1 takes the singular; 0 and 2 take the plural.
    return n == 1 ? singular : plural;
}

std::string Tr(Engine& engine, std::string_view msgid) { return std::string(Translations::Of(engine).Text(msgid)); }

std::string TrN(Engine& engine, std::string_view singular, std::string_view plural, unsigned long n) {
    // The lookup needs the text with its mark unfilled, so the number goes in last: 3 turns "{n}
    // detectors" into "3 detectors".
    return TrFill(std::string(Translations::Of(engine).Plural(singular, plural, n)), "n", std::to_string(n));
}

std::string TrFill(std::string text, std::string_view name, std::string_view value) {
    const std::string mark = "{" + std::string(name) + "}";
    // Searching on past the inserted value keeps a value that contains the mark from being
    // replaced endlessly: "{n}!" filled with "a{n}" becomes "a{n}!" and the search resumes at
    // index 4.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace ecto
