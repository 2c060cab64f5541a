#pragma once
// One language's translations, read from a compiled GNU message catalogue (.mo, as msgfmt
// writes it). The file is outside input: every offset and length is checked against the bytes,
// so a damaged file is refused with a short reason and never read past. The catalogue keeps
// its own copy of the bytes and hands out views into it: they stay valid while it lives, moves
// included (a move keeps the buffer), so catalogues may sit in a growing vector.
//
// Lookups fall back to the English text they are given: a string the catalogue lacks, or has
// with an empty translation, shows as written in the code.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/core/PluralRule.h"

namespace ecto {

class Catalogue {
public:
    static constexpr uint32_t kMaxStrings = 100000;

    // No translations: every lookup gives the English text.
    Catalogue() = default;

    // The catalogue in `moBytes`, or nullopt with a reason in `error` ("truncated", "bad magic",
    // "string out of bounds", ...) when the file is damaged.
    static std::optional<Catalogue> Parse(std::string_view moBytes, std::string* error = nullptr);

    // The translation of `msgid` (in `context`, as "context\x04msgid" in the file).
    std::string_view Text(std::string_view msgid) const;
    std::string_view Text(std::string_view context, std::string_view msgid) const;
    // The translated form for `n` by the catalogue's plural rule; untranslated, the English rule
    // picks `singular` or `plural`.
    std::string_view Plural(std::string_view singular, std::string_view plural, unsigned long n) const;
    std::string_view Plural(std::string_view context, std::string_view singular, std::string_view plural,
                            unsigned long n) const;

    // Entries, without the header.
    size_t Size() const { return _entries.size(); }
    // Every entry, sorted by context and msgid; `context` and `msgidPlural` are empty where the
    // entry has none, `forms` holds one translation or one per plural form.
    using EntryVisitor = std::function<void(std::string_view context, std::string_view msgid,
                                            std::string_view msgidPlural, std::span<const std::string_view> forms)>;
    void ForEach(const EntryVisitor& visit) const;

    // The header entry's text ("Project-Id-Version: ...\nPlural-Forms: ...\n"), empty if none.
    std::string_view Header() const { return View(_header); }
    const PluralRule& Rule() const { return _rule; }
    // The header's "Plural-Forms:" did not parse: the English rule stands in, worth a log line.
    bool PluralRuleBroken() const { return _ruleBroken; }

private:
    // Offsets into _bytes rather than views, so that copies and moves stay valid.
    struct Piece {
        uint32_t offset = 0, size = 0;
    };
    struct Entry {
        bool hasContext = false, hasPlural = false;
        Piece context, msgid, msgidPlural;
        uint32_t firstForm = 0, formCount = 0;  // in _forms
    };

    std::string_view View(Piece p) const { return std::string_view(_bytes.data() + p.offset, p.size); }
    // The order entries are sorted and looked up in.
    std::tuple<bool, std::string_view, std::string_view> Key(const Entry& e) const {
        return {e.hasContext, View(e.context), View(e.msgid)};
    }
    const Entry* Find(bool hasContext, std::string_view context, std::string_view msgid) const;
    std::string_view Form(const Entry& e, uint32_t form) const { return View(_forms[e.firstForm + form]); }
    std::string_view PluralOf(const Entry* e, std::string_view singular, std::string_view plural,
                              unsigned long n) const;
    void AddEntry(Piece original, Piece translation);
    void ReadPluralForms();

    std::vector<char> _bytes;     // not a std::string: a short one lives inside it and would move
    std::vector<Entry> _entries;  // sorted by (hasContext, context, msgid)
    std::vector<Piece> _forms;
    Piece _header;
    PluralRule _rule;
    bool _ruleBroken = false;
};

}  // namespace ecto
