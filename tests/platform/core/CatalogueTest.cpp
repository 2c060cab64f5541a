#include "platform/core/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ecto {
namespace {

using namespace std::string_literals;  // "a\0b"s keeps the NUL

// A tiny .mo writer: the seven-word header, the two tables, then the strings each with its NUL.
// The strings are written in the order given (msgfmt sorts them; the reader must not rely on it).
struct MoEntry {
    std::string original, translation;
};

void PutWord(std::string& out, size_t at, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

std::string WriteMo(const std::vector<MoEntry>& entries, bool bigEndian = false) {
    const uint32_t n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    std::string out(strings, '\0');
    PutWord(out, 0, 0x950412de, bigEndian);
    PutWord(out, 4, 0, bigEndian);
    PutWord(out, 8, n, bigEndian);
    PutWord(out, 12, originals, bigEndian);
    PutWord(out, 16, translations, bigEndian);
    PutWord(out, 20, 0, bigEndian);  // no hash table
    PutWord(out, 24, strings, bigEndian);
    const auto put = [&](size_t pair, const std::string& s) {
        out.resize((out.size() + 3) & ~size_t{3});  // msgfmt aligns its strings; a reader must not care either way
        PutWord(out, pair, static_cast<uint32_t>(s.size()), bigEndian);
        PutWord(out, pair + 4, static_cast<uint32_t>(out.size()), bigEndian);
        out += s;
        out += '\0';
    };
    for (uint32_t i = 0; i < n; ++i) put(originals + 8 * i, entries[i].original);
    for (uint32_t i = 0; i < n; ++i) put(translations + 8 * i, entries[i].translation);
    return out;
}

constexpr const char* kRussianHeader =
    "Project-Id-Version: ectometer\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 "
    ": 2);\n";

std::vector<MoEntry> RussianEntries() {
    return {
        {"Settings", "Настройки"},
        {"", kRussianHeader},
        {"Open", "Открыто"},
        {"menu\x04Open", "Открыть"},
        {"Untranslated", ""},
        {"%d ghost\0%d ghosts"s, "%d призрак\0%d призрака\0%d призраков"s},
        {"%d file\0%d files"s, "%d файл\0%d файла"s},  // one form short of the rule
        {"%d beep\0%d beeps"s, "%d сигнал\0\0"s},      // forms left empty
        {"log\x04%d ghost\0%d ghosts"s, "%d дух\0%d духа\0%d духов"s},
    };
}

TEST(CatalogueTest, LooksUpTextsContextsAndPluralsInEitherByteOrder) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        std::string error;
        const auto cat = Catalogue::Parse(WriteMo(RussianEntries(), bigEndian), &error);
        ASSERT_TRUE(cat) << error;
        EXPECT_EQ(cat->Size(), 8u);
        EXPECT_EQ(cat->Rule().Count(), 3u);
        EXPECT_FALSE(cat->PluralRuleBroken());
        EXPECT_EQ(cat->Header(), kRussianHeader);

        EXPECT_EQ(cat->Text("Settings"), "Настройки");
        EXPECT_EQ(cat->Text("Open"), "Открыто");
        EXPECT_EQ(cat->Text("menu", "Open"), "Открыть");
        EXPECT_EQ(cat->Text("Missing"), "Missing");
        EXPECT_EQ(cat->Text("Untranslated"), "Untranslated");
        EXPECT_EQ(cat->Text("menu", "Settings"), "Settings");  // in no context but the plain one
        EXPECT_EQ(cat->Text("other", "Open"), "Open");
        EXPECT_EQ(cat->Text(""), "");  // never the header

        const std::pair<unsigned long, const char*> ghosts[] = {
            {0, "%d призраков"},  {1, "%d призрак"},  {2, "%d призрака"},  {5, "%d призраков"},
            {11, "%d призраков"}, {21, "%d призрак"}, {22, "%d призрака"}, {111, "%d призраков"},
        };
        for (const auto& [n, form] : ghosts) EXPECT_EQ(cat->Plural("%d ghost", "%d ghosts", n), form) << n;
        EXPECT_EQ(cat->Plural("log", "%d ghost", "%d ghosts", 2), "%d духа");
        EXPECT_EQ(cat->Plural("log", "%d ghost", "%d ghosts", 25), "%d духов");
        EXPECT_EQ(cat->Plural("other", "%d ghost", "%d ghosts", 25), "%d ghosts");
        // Short of forms: the last one it has.
        EXPECT_EQ(cat->Plural("%d file", "%d files", 5), "%d файла");
        EXPECT_EQ(cat->Plural("%d file", "%d files", 1), "%d файл");
        // An empty form, an entry that is not a plural, or none: English by the English rule.
        EXPECT_EQ(cat->Plural("%d beep", "%d beeps", 1), "%d сигнал");
        EXPECT_EQ(cat->Plural("%d beep", "%d beeps", 2), "%d beeps");
        EXPECT_EQ(cat->Plural("Settings", "Settingses", 5), "Settingses");
        EXPECT_EQ(cat->Plural("%d cat", "%d cats", 1), "%d cat");
        EXPECT_EQ(cat->Plural("%d cat", "%d cats", 0), "%d cats");
        // The singular's own lookup reads a plural entry's first form.
        EXPECT_EQ(cat->Text("%d ghost"), "%d призрак");
    }
}

TEST(CatalogueTest, ForEachVisitsEveryEntrySorted) {
    const auto cat = Catalogue::Parse(WriteMo(RussianEntries()));
    ASSERT_TRUE(cat);
    std::vector<std::string> seen;
    cat->ForEach([&](std::string_view context, std::string_view msgid, std::string_view msgidPlural,
                     std::span<const std::string_view> forms) {
        std::string line = std::string(context) + "|" + std::string(msgid) + "|" + std::string(msgidPlural);
        for (std::string_view f : forms) line += "|" + std::string(f);
        seen.push_back(line);
    });
    const std::vector<std::string> expected = {
        "|%d beep|%d beeps|%d сигнал||",
        "|%d file|%d files|%d файл|%d файла",
        "|%d ghost|%d ghosts|%d призрак|%d призрака|%d призраков",
        "|Open||Открыто",
        "|Settings||Настройки",
        "|Untranslated||",
        "log|%d ghost|%d ghosts|%d дух|%d духа|%d духов",
        "menu|Open||Открыть",
    };
    EXPECT_EQ(seen, expected);
}

TEST(CatalogueTest, PluralFormsHeaderAbsentOrBroken) {
    // No header at all: the English rule, nothing to report.
    const auto bare = Catalogue::Parse(WriteMo({{"%d ghost\0%d ghosts"s, "%d Geist\0%d Geister"s}}));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->PluralRuleBroken());
    EXPECT_EQ(bare->Plural("%d ghost", "%d ghosts", 0), "%d Geister");
    EXPECT_EQ(bare->Plural("%d ghost", "%d ghosts", 1), "%d Geist");
    // A header without Plural-Forms: the same.
    const auto plain = Catalogue::Parse(WriteMo({{"", "Content-Type: text/plain; charset=UTF-8\n"}}));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->PluralRuleBroken());
    EXPECT_EQ(plain->Size(), 0u);
    // A broken one: the English rule, and the catalogue says so.
    const auto broken = Catalogue::Parse(WriteMo({
        {"", "Plural-Forms: nplurals=3; plural=(n%10==1 ? 0 : 1;\n"},
        {"%d ghost\0%d ghosts"s, "%d призрак\0%d призрака\0%d призраков"s},
    }));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->PluralRuleBroken());
    EXPECT_EQ(broken->Rule().Count(), 2u);
    EXPECT_EQ(broken->Plural("%d ghost", "%d ghosts", 5), "%d призрака");
    // The French rule from the last header line, without a final newline.
    const auto french = Catalogue::Parse(WriteMo({
        {"", "Language: fr\nPlural-Forms: nplurals=2; plural=(n > 1);"},
        {"%d ghost\0%d ghosts"s, "%d fantôme\0%d fantômes"s},
    }));
    ASSERT_TRUE(french);
    EXPECT_EQ(french->Plural("%d ghost", "%d ghosts", 0), "%d fantôme");
    EXPECT_EQ(french->Plural("%d ghost", "%d ghosts", 2), "%d fantômes");
}

// Views handed out stay valid when the catalogue moves (into a growing vector, say), and a copy
// reads from its own bytes.
TEST(CatalogueTest, ViewsSurviveMovesAndCopiesStandAlone) {
    std::vector<Catalogue> held;
    held.push_back(*Catalogue::Parse(WriteMo({{"A", "Б"}})));
    const std::string_view before = held[0].Text("A");
    for (int i = 0; i < 20; ++i) held.push_back(*Catalogue::Parse(WriteMo({{"A", std::to_string(i)}})));
    EXPECT_EQ(before, "Б");
    EXPECT_EQ(held[0].Text("A").data(), before.data());

    auto copy = std::make_unique<Catalogue>(held[0]);
    Catalogue moved = std::move(*copy);
    copy.reset();
    held.clear();
    EXPECT_EQ(moved.Text("A"), "Б");
    EXPECT_EQ(moved.Size(), 1u);
}

TEST(CatalogueTest, DamagedFilesAreRefusedWithAReason) {
    const std::string good = WriteMo(RussianEntries());
    ASSERT_TRUE(Catalogue::Parse(good));
    // `good` with one or two words replaced.
    const auto patched = [&](size_t at, uint32_t v, size_t at2 = 0, std::optional<uint32_t> v2 = {}) {
        std::string s = good;
        PutWord(s, at, v, false);
        if (v2) PutWord(s, at2, *v2, false);
        return s;
    };
    const uint32_t n = static_cast<uint32_t>(RussianEntries().size());
    const size_t lastTranslation = 28 + 8 * n + 8 * (n - 1);  // its (length, offset) pair
    std::string noNul = good;
    noNul.back() = 'x';
    const std::pair<std::string, const char*> cases[] = {
        {"", "truncated"},
        {good.substr(0, 4), "truncated"},
        {good.substr(0, 27), "truncated"},
        {good.substr(0, 28 + 8 * n - 1), "string table out of bounds"},  // inside the first table
        {good.substr(0, 28 + 16 * n + 3), "string out of bounds"},       // the tables, few strings
        {good.substr(0, good.size() - 1), "string out of bounds"},       // the last NUL gone
        {noNul, "string without its NUL"},
        {patched(0, 0x12345678), "bad magic"},
        {patched(4, 2u << 16), "unknown revision"},
        {patched(8, 0xffffffff), "too many strings"},
        {patched(8, Catalogue::kMaxStrings), "string table out of bounds"},
        {patched(12, 0xfffffff0), "string table out of bounds"},  // offset + 8N wraps in 32 bits
        {patched(16, static_cast<uint32_t>(good.size())), "string table out of bounds"},
        {patched(lastTranslation + 4, static_cast<uint32_t>(good.size())), "string out of bounds"},
        {patched(lastTranslation + 4, 0xffffffff), "string out of bounds"},
        {patched(lastTranslation, 0xffffffff), "string out of bounds"},
        // offset + length + 1 wraps to 1 in 32 bits, where byte 0 would pass for the NUL
        {patched(lastTranslation, 0xffffffff, lastTranslation + 4, 1), "string out of bounds"},
    };
    for (const auto& [bytes, why] : cases) {
        std::string error;
        EXPECT_FALSE(Catalogue::Parse(bytes, &error)) << why;
        EXPECT_EQ(error, why) << bytes.size() << " bytes";
        EXPECT_FALSE(Catalogue::Parse(bytes));  // no error text wanted
    }
    // Every truncation of a good file is refused, none read past the end (the sanitizer build
    // checks that): a copy of exactly the prefix, so an over-read leaves the allocation.
    for (size_t size = 0; size < good.size(); ++size) {
        const std::unique_ptr<char[]> prefix(new char[size + 1]);
        std::copy(good.begin(), good.begin() + static_cast<ptrdiff_t>(size), prefix.get());
        EXPECT_FALSE(Catalogue::Parse(std::string_view(prefix.get(), size))) << size;
    }
}

// A file as msgfmt writes it, from a small .po (where msgfmt is installed: the build of the
// translations needs it, the reader does not).
TEST(CatalogueTest, ReadsWhatMsgfmtWrites) {
    if (std::system("command -v msgfmt > /dev/null 2>&1") != 0) GTEST_SKIP() << "msgfmt is not installed";
    const std::filesystem::path dir = std::filesystem::path(ECTO_TEST_BINARY_DIR) / "catalogue_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "uk.po") << R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"

msgid "Settings"
msgstr "Налаштування"

msgctxt "button"
msgid "Back"
msgstr "Назад"

msgid "Not yet"
msgstr ""

msgid "%d ghost"
msgid_plural "%d ghosts"
msgstr[0] "%d привид"
msgstr[1] "%d привиди"
msgstr[2] "%d привидів"
)";
    const std::string command = "msgfmt -o \"" + (dir / "uk.mo").string() + "\" \"" + (dir / "uk.po").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir / "uk.mo", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    const auto cat = Catalogue::Parse(bytes.str(), &error);
    ASSERT_TRUE(cat) << error;
    EXPECT_EQ(cat->Size(), 3u);  // msgfmt leaves the untranslated entry out
    EXPECT_FALSE(cat->PluralRuleBroken());
    EXPECT_EQ(cat->Text("Settings"), "Налаштування");
    EXPECT_EQ(cat->Text("button", "Back"), "Назад");
    EXPECT_EQ(cat->Text("Back"), "Back");
    EXPECT_EQ(cat->Text("Not yet"), "Not yet");
    EXPECT_EQ(cat->Plural("%d ghost", "%d ghosts", 1), "%d привид");
    EXPECT_EQ(cat->Plural("%d ghost", "%d ghosts", 3), "%d привиди");
    EXPECT_EQ(cat->Plural("%d ghost", "%d ghosts", 25), "%d привидів");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ecto
