#include "platform/core/Catalogue.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace ecto {

namespace {

// The file's layout: a header of seven 32-bit words in the writer's byte order (magic,
// revision, string count, offset of the originals' table, offset of the translations' table,
// hash table size and offset), then the two tables of (length, offset) pairs, each string
// NUL-terminated after its length. The hash table only speeds up lookups in place; we sort.
constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;
constexpr size_t kHeaderSize = 28;

uint32_t ReadWord(std::string_view bytes, uint64_t at, bool bigEndian) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : 3 - i)]);
        v = (v << 8) | byte;
    }
    return v;
}

std::nullopt_t Refuse(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

// What is wrong with the table at `tableOffset` (`count` pairs) or a string it points at, or
// nullptr when all is in bounds.
const char* CheckTable(std::string_view bytes, bool bigEndian, uint32_t tableOffset, uint32_t count) {
    if (uint64_t{tableOffset} + uint64_t{count} * 8 > bytes.size()) return "string table out of bounds";
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t pair = uint64_t{tableOffset} + uint64_t{i} * 8;
        const uint64_t length = ReadWord(bytes, pair, bigEndian);
        const uint64_t offset = ReadWord(bytes, pair + 4, bigEndian);
        if (offset + length + 1 > bytes.size()) return "string out of bounds";
        if (bytes[offset + length] != '\0') return "string without its NUL";
    }
    return nullptr;
}

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string_view moBytes, std::string* error) {
    if (moBytes.size() < kHeaderSize) return Refuse(error, "truncated");
    if (moBytes.size() > std::numeric_limits<uint32_t>::max()) return Refuse(error, "too large");
    const uint32_t magic = ReadWord(moBytes, 0, false);
    if (magic != kMagic && magic != kMagicSwapped) return Refuse(error, "bad magic");
    const bool bigEndian = magic == kMagicSwapped;
    // Major revision 1 adds tables of strings with system-dependent parts, which we do not use;
    // its ordinary tables read as revision 0's.
    if (ReadWord(moBytes, 4, bigEndian) >> 16 > 1) return Refuse(error, "unknown revision");
    const uint32_t count = ReadWord(moBytes, 8, bigEndian);
    const uint32_t originals = ReadWord(moBytes, 12, bigEndian);
    const uint32_t translations = ReadWord(moBytes, 16, bigEndian);
    if (count > kMaxStrings) return Refuse(error, "too many strings");
    if (const char* why = CheckTable(moBytes, bigEndian, originals, count)) return Refuse(error, why);
    if (const char* why = CheckTable(moBytes, bigEndian, translations, count)) return Refuse(error, why);

    // Everything is in bounds: from here on the reads need no more checks.
    Catalogue cat;
    cat._bytes.assign(moBytes.begin(), moBytes.end());
    const auto piece = [&](uint32_t table, uint32_t i) {
        const uint64_t pair = uint64_t{table} + uint64_t{i} * 8;
        return Piece{ReadWord(moBytes, pair + 4, bigEndian), ReadWord(moBytes, pair, bigEndian)};
    };
    bool haveHeader = false;
    for (uint32_t i = 0; i < count; ++i) {
        const Piece original = piece(originals, i);
        const Piece translation = piece(translations, i);
        if (original.size == 0) {
            if (!haveHeader) cat._header = translation;
            haveHeader = true;
            continue;
        }
        cat.AddEntry(original, translation);
    }
    // A file written by msgfmt holds each key once; of duplicates, the first in the file wins.
    std::stable_sort(cat._entries.begin(), cat._entries.end(),
                     [&cat](const Entry& a, const Entry& b) { return cat.Key(a) < cat.Key(b); });
    cat.ReadPluralForms();
    return cat;
}

void Catalogue::AddEntry(Piece original, Piece translation) {
    const auto sub = [](Piece p, size_t from, size_t size) {
        return Piece{static_cast<uint32_t>(p.offset + from), static_cast<uint32_t>(size)};
    };
    // "context\x04singular\0plural": the context up to the first \x04 of the key, the plural
    // after the key's NUL.
    Entry e;
    const std::string_view text = View(original);
    const size_t keyEnd = std::min(text.find('\0'), text.size());
    e.msgid = sub(original, 0, keyEnd);
    if (keyEnd < text.size()) {
        e.hasPlural = true;
        e.msgidPlural = sub(original, keyEnd + 1, text.size() - keyEnd - 1);
    }
    const size_t split = text.substr(0, keyEnd).find('\x04');
    if (split != std::string_view::npos) {
        e.hasContext = true;
        e.context = sub(original, 0, split);
        e.msgid = sub(original, split + 1, keyEnd - split - 1);
    }
    // "form0\0form1\0...": one form, or one per plural form.
    e.firstForm = static_cast<uint32_t>(_forms.size());
    const std::string_view forms = View(translation);
    for (size_t start = 0;;) {
        const size_t end = std::min(forms.find('\0', start), forms.size());
        _forms.push_back(sub(translation, start, end - start));
        if (end == forms.size()) break;
        start = end + 1;
    }
    e.formCount = static_cast<uint32_t>(_forms.size()) - e.firstForm;
    _entries.push_back(e);
}

void Catalogue::ReadPluralForms() {
    constexpr std::string_view kField = "Plural-Forms:";
    std::string_view header = Header();
    while (!header.empty()) {
        const size_t end = std::min(header.find('\n'), header.size());
        const std::string_view line = header.substr(0, end);
        header.remove_prefix(std::min(end + 1, header.size()));
        if (line.substr(0, kField.size()) != kField) continue;
        if (auto rule = PluralRule::Parse(line.substr(kField.size()))) {
            _rule = *rule;
        } else {
            _ruleBroken = true;
        }
        return;
    }
}

const Catalogue::Entry* Catalogue::Find(bool hasContext, std::string_view context, std::string_view msgid) const {
    const auto key = std::tuple(hasContext, context, msgid);
    const auto it = std::lower_bound(_entries.begin(), _entries.end(), key,
                                     [this](const Entry& e, const auto& k) { return Key(e) < k; });
    if (it == _entries.end() || Key(*it) != key) return nullptr;
    return &*it;
}

std::string_view Catalogue::Text(std::string_view msgid) const {
    const Entry* e = Find(false, {}, msgid);
    return e && !Form(*e, 0).empty() ? Form(*e, 0) : msgid;
}

std::string_view Catalogue::Text(std::string_view context, std::string_view msgid) const {
    const Entry* e = Find(true, context, msgid);
    return e && !Form(*e, 0).empty() ? Form(*e, 0) : msgid;
}

std::string_view Catalogue::Plural(std::string_view singular, std::string_view plural, unsigned long n) const {
    return PluralOf(Find(false, {}, singular), singular, plural, n);
}

std::string_view Catalogue::Plural(std::string_view context, std::string_view singular, std::string_view plural,
                                   unsigned long n) const {
    return PluralOf(Find(true, context, singular), singular, plural, n);
}

std::string_view Catalogue::PluralOf(const Entry* e, std::string_view singular, std::string_view plural,
                                     unsigned long n) const {
    if (e && e->hasPlural) {
        // A translation with fewer forms than its rule asks for (a hand-edited file; msgfmt
        // --check refuses it) shows its last form: still the user's language, where English
        // would switch languages in the middle of a screen.
        const uint32_t form = static_cast<uint32_t>(std::min<unsigned long>(_rule.Form(n), e->formCount - 1));
        if (!Form(*e, form).empty()) return Form(*e, form);
    }
    return n == 1 ? singular : plural;
}

void Catalogue::ForEach(const EntryVisitor& visit) const {
    std::vector<std::string_view> forms;
    for (const Entry& e : _entries) {
        forms.clear();
        for (uint32_t i = 0; i < e.formCount; ++i) forms.push_back(Form(e, i));
        visit(View(e.context), View(e.msgid), View(e.msgidPlural), forms);
    }
}

}  // namespace ecto
