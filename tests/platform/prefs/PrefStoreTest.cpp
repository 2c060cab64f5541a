// Tests of the preference store: typed values, the file format, damaged files, failed writes,
// the default folder, and durability across a writer killed mid-write.
#include "platform/prefs/PrefStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ecto {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A path that cannot be opened gives an empty string, the same as an empty file, so a comparison
// with bytes read earlier also fails when the file is gone. Binary mode keeps the bytes as they
// are.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ASSERT_TRUE needs a function that returns void and leaves just this helper: after a failure the
// calling test is marked as failed but carries on.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "could not write " << path;
}

// Matches the last path component and does not look into subfolders. The order is whatever the
// directory iterator gives, so callers either count the result or sort what they read from it. A
// missing `dir` throws.
std::vector<fs::path> EntriesStartingWith(const fs::path& dir, std::string_view prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

mode_t PermissionBits(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    // Drops the file type bits and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky, so a stray special bit also breaks a comparison with 0700 or 0600.
    // When stat fails, the zeroed struct makes this 0.
    return st.st_mode & 07777;
}

// Compares floats by representation, because == cannot do it: -0.f == 0.f is true although the
// sign bit differs.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

// A bitwise CRC-32, written apart from the store's table-driven one, to build test files whose
// checksum is right so that the parser's other checks are what fails.
uint32_t ReferenceCrc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // Without the cast, a byte such as 0xC3 in a signed char would be extended to 0xFFFFFFC3
        // and flip the upper 24 bits of the checksum as well.
        crc ^= static_cast<unsigned char>(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in exactly when a 1 is shifted out, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The final inversion undoes the all-ones start for empty input: ~0xFFFFFFFF gives 0.
    return ~crc;
}

// `count` is what the end line claims and is not checked against `body`, which lets a test pair a
// right checksum with a wrong count. The checksum covers the whole body, header included, but not
// the end line itself.
std::string WithEndLine(std::string body, size_t count) {
    // The longest line is 4 characters of "end ", 20 digits for a 64-bit count, a space, 8 hex
    // digits, a newline and the terminator: 35 bytes, so 48 never cuts it short.
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", count, static_cast<unsigned>(ReferenceCrc32(body)));
    return body + end;
}

// A store on disk in a fresh temporary folder, with a quiet log the test can read.
// Its members are public so that the tables of cases below can reach them.
class PrefStoreFileTest : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // `pattern` holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "ecto-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Left uncreated on purpose of the tests: opening a store has to make this folder itself,
        // and tests that plant a file before the first open must create it first.
        dir = root / "ectometer";
        log.SetEcho(false);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A living store holds its folder, and a second one opened meanwhile can read but not save.
    // Tests that write after reopening must therefore let the earlier store go first. All stores
    // opened here share `log`, so line counts add up until TakeLines clears them.
    PrefStore OpenStore() { return PrefStore::Open(dir.string(), log); }
    // Closes `store` (freeing the folder), then opens the folder again.
    PrefStore OpenStoreAfter(PrefStore store) {
        { PrefStore closing = std::move(store); }
        // The inner scope above has already destroyed the store, so this open finds the folder
        // free and reads what is on disk.
        return OpenStore();
    }
    fs::path PrefsFile() const { return dir / "prefs"; }
    fs::path TempFile() const { return dir / "prefs.tmp"; }

    fs::path root;
    // Tests may point this elsewhere; OpenStore, PrefsFile and TempFile all follow it.
    fs::path dir;
    Log log;
};

// Typed values -----------------------------------------------------------------------------------

TEST(PrefStoreValues, MissingKeyAndKeyOfAnotherTypeReadAsTheDefault) {
    PrefStore store = PrefStore::InMemory();
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    EXPECT_EQ(store.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("absent", "dflt"), "dflt");
    EXPECT_FALSE(store.HasKey("absent"));

    store.SetFloat("speed", 1.5f);
    EXPECT_EQ(store.GetFloat("speed", 0), 1.5f);
    EXPECT_EQ(store.GetInt("speed", 7), 7) << "a float must not be converted to an int";
    EXPECT_EQ(store.GetString("speed", "dflt"), "dflt");
    EXPECT_TRUE(store.HasKey("speed"));

    store.SetInt("speed", 3);  // another type replaces the value and its type
    EXPECT_EQ(store.GetInt("speed", 7), 3);
    EXPECT_EQ(store.GetFloat("speed", 9.f), 9.f);

    store.SetString("speed", "fast");
    EXPECT_EQ(store.GetString("speed", ""), "fast");
    EXPECT_EQ(store.GetInt("speed", 7), 7);
    // Three setters of different types used the same key, and they must leave one entry, not one
    // per type.
    EXPECT_EQ(store.KeyCount(), 1u);
    EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(PrefStoreFileTest, EveryTypeAndAwkwardBytesRoundTripThroughTheFile) {
    std::string allBytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    // The literals with an embedded NUL carry the s suffix, which keeps their full length; without
    // it the conversion to std::string would stop at the NUL and the case would test nothing.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "value under the empty key"},
        {"empty value", ""},
        {"with space", " leading and trailing "},
        {"tab\there", "new\nline\r\n"},
        {"quote\"and\\slash", "\"\\x41 is not an escape here\\"},
        {"nul\0inside"s, "a\0b"s},
        {"UTF-8 призрак 👻", "€ ghost 👻"},
        {"high \xff\xfe bytes", "\x80\x7f"},
        {"every byte", allBytes},
        {"end 1 00000000", "\nend 0 00000000\n"},  // must not pass for the end line
    };
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"zero", 0},
        {"minus one", -1},
        {"min", std::numeric_limits<int32_t>::min()},
        {"max", std::numeric_limits<int32_t>::max()},
    };
    // The "f " prefix keeps these keys apart from the ints "zero", "min" and "max". A shared key
    // would have its value replaced, and the key count after reopening would come out too small.
    const std::vector<std::pair<std::string, float>> floats = {
        {"f zero", 0.f},
        {"f minus zero", -0.f},
        {"f tenth", 0.1f},
        {"f third", 1.f / 3.f},
        {"f denorm", std::numeric_limits<float>::denorm_min()},
        {"f min", std::numeric_limits<float>::min()},
        {"f max", std::numeric_limits<float>::max()},
        {"f lowest", std::numeric_limits<float>::lowest()},
    };
    // Kept in the file bit for bit, though a read gives the caller's default (see below).
    const std::vector<std::pair<std::string, float>> nonFinite = {
        {"f inf", std::numeric_limits<float>::infinity()},
        {"f -inf", -std::numeric_limits<float>::infinity()},
    };
    {
        PrefStore store = OpenStore();
        for (const auto& [key, value] : strings) store.SetString(key, value);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : floats) store.SetFloat(key, value);
        for (const auto& [key, value] : nonFinite) store.SetFloat(key, value);
        // NaN stays out of the table because the table's entries are compared bit for bit, while
        // for this key the test just asks that the value is still a NaN.
        store.SetFloat("f nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(store.IsSaved());
    }
    const PrefStore reopened = OpenStore();
    // This check comes before the reads below, so it covers the open alone.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // The extra 1 is the "f nan" key.
    EXPECT_EQ(reopened.KeyCount(), strings.size() + ints.size() + floats.size() + nonFinite.size() + 1);
    for (const auto& [key, value] : strings) {
        EXPECT_EQ(reopened.GetString(key, "<missing>"), value) << "key " << key;
        EXPECT_EQ(reopened.GetInt(key, -5), -5) << "a string came back as an int: " << key;
    }
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : floats) {
        // A plain == would accept 0.f for the "f minus zero" entry; comparing bits also proves
        // that the smallest denormal and the extremes lose no digit in the text form.
        EXPECT_EQ(Bits(reopened.GetFloat(key, 12345.f)), Bits(value)) << key;
        EXPECT_EQ(reopened.GetInt(key, -5), -5) << "a float came back as an int: " << key;
    }
    // The file is parsed directly, since GetFloat would hide the stored infinities and NaN behind
    // the default.
    PrefEntries onDisk;
    ASSERT_TRUE(PrefStore::ParseFile(ReadBytes(PrefsFile()), onDisk));
    for (const auto& [key, value] : nonFinite) EXPECT_EQ(Bits(std::get<float>(onDisk.at(key))), Bits(value)) << key;
    EXPECT_TRUE(std::isnan(std::get<float>(onDisk.at("f nan"))));
}

TEST_F(PrefStoreFileTest, DeletesPersist) {
    {
        PrefStore store = OpenStore();
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "three");
        store.DeleteKey("b");
        // Deleting an absent key must neither fail nor log, which the empty log at the end
        // confirms.
        store.DeleteKey("never there");
    }
    {
        PrefStore store = OpenStore();
        EXPECT_EQ(store.GetInt("a", 0), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c", ""), "three");
        store.DeleteAll();
        EXPECT_EQ(store.KeyCount(), 0u);
    }
    // The temporary store reads the file anew, so this shows that DeleteAll reached the disk and
    // did not just clear memory.
    EXPECT_EQ(OpenStore().KeyCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefStoreFileTest, FoldersAre0700AndTheFileIs0600WhateverTheUmask) {
    // 0 would let loose modes through; 0277 would strip the owner's own write bit.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        dir = root / ("config" + std::to_string(mask)) / "ectometer";  // neither exists yet
        // The umask belongs to the whole process. It is put back straight after the write, before
        // the checks, so that nothing created later inherits it.
        const mode_t oldMask = umask(mask);
        PrefStore store = OpenStore();
        store.SetInt("a", 1);
        umask(oldMask);
        EXPECT_TRUE(store.IsSaved());
        // The missing parent must be made private too, not just the last folder.
        EXPECT_EQ(PermissionBits(dir.parent_path()), 0700u);
        EXPECT_EQ(PermissionBits(dir), 0700u);
        EXPECT_EQ(PermissionBits(PrefsFile()), 0600u);
    }

    // `dir` still names the folder of the last round, and that round's store is gone, so this one
    // gets the folder and may write to it.
    PrefStore store = OpenStore();
    fs::permissions(PrefsFile(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // The value differs from the stored 1, so this is a change that has to reach the file.
    store.SetInt("a", 2);
    EXPECT_EQ(PermissionBits(PrefsFile()), 0600u) << "a rewrite must not keep a looser mode";
}

TEST_F(PrefStoreFileTest, LeftoverTempFileIsIgnoredAndRemoved) {
    // The temporary store is destroyed at the end of this statement, which frees the folder for
    // the later open.
    OpenStore().SetInt("kept", 1);
    // The leftover gives "kept" the value 2 where the real file has 1, so the read below tells
    // which of the two files was used.
    WriteBytes(TempFile(), "ectometer-prefs 1\ni \"kept\" 2\ni \"half");  // a writer killed mid-write
    const PrefStore store = OpenStore();
    EXPECT_EQ(store.GetInt("kept", 0), 1);
    EXPECT_FALSE(fs::exists(TempFile()));
    EXPECT_TRUE(log.Lines().empty());
    // A leftover is an expected trace of a killed writer, so it must be dropped without being set
    // aside as damage.
    EXPECT_TRUE(EntriesStartingWith(dir, "prefs.damaged").empty());
}

// The file format -------------------------------------------------------------------------------

// A file as this version writes it, checksum from zlib's crc32; files on users' disks look like
// this, so later versions must keep reading it.
constexpr std::string_view kGoldenFile =
    "ectometer-prefs 1\n"
    "s \"\" \"\"\n"
    "f \"-0\" -0\n"
    R"(s "k\x00\n" "\"\\\t\xc3\xa9")"
    "\n"
    "i \"min\" -2147483648\n"
    "end 4 9072f964\n";

TEST(PrefFileFormat, GoldenFileReadsAndWritesBackByteForByte) {
    PrefEntries entries;
    std::string why;
    ASSERT_TRUE(PrefStore::ParseFile(kGoldenFile, entries, &why)) << why;
    // These are the decoded forms of the four entries: \x00 and \xc3 in the file stand for single
    // bytes, while newline, tab, quote and backslash have short escapes.
    const PrefEntries expected = {
        {"", PrefValue(std::string())},
        {"-0", PrefValue(-0.f)},
        {"k\0\n"s, PrefValue("\"\\\t\xc3\xa9"s)},
        {"min", PrefValue(std::numeric_limits<int32_t>::min())},
    };
    EXPECT_EQ(entries, expected);
    // The comparison above cannot see a lost sign, because -0.f equals 0.f.
    EXPECT_TRUE(std::signbit(std::get<float>(entries.at("-0"))));
    // The entries stand in the file in byte order of their keys, so this pins the order of lines
    // as well as the choice of escapes and the number format.
    EXPECT_EQ(PrefStore::FormatFile(entries), kGoldenFile);
}

struct BadFileCase {
    const char* name;
    std::string bytes;
};

TEST(PrefFileFormat, RejectsEveryMalformedFileAndLeavesTheOutputAlone) {
    const std::string header = "ectometer-prefs 1\n";
    const std::string good = WithEndLine(header + "i \"a\" 1\n", 1);
    // Cases built with WithEndLine carry a correct checksum, so the flaw in the name is what has
    // to be caught. For example, 2147483648 is one above the largest int32_t. Cutting 4 characters
    // from `good` removes the newline and the last three checksum digits, while cutting 1 removes
    // just the newline.
    const std::vector<BadFileCase> cases = {
        {"empty", ""},
        {"header cut short", "ectometer-pr"},
        {"header only", header},
        {"future version", WithEndLine("ectometer-prefs 2\ni \"a\" 1\n", 1)},
        {"other file", WithEndLine("[settings]\n", 0)},
        {"cut before the end line", header + "i \"a\" 1\n"},
        {"cut inside the end line", good.substr(0, good.size() - 4)},
        {"end line without newline", good.substr(0, good.size() - 1)},
        {"data after the end line", good + "i \"b\" 2\n"},
        {"wrong checksum", header + "i \"a\" 1\nend 1 00000000\n"},
        {"wrong count", WithEndLine(header + "i \"a\" 1\n", 2)},
        {"duplicate key", WithEndLine(header + "i \"a\" 1\ni \"a\" 2\n", 2)},
        {"unknown type", WithEndLine(header + "b \"a\" 1\n", 1)},
        {"missing space", WithEndLine(header + "i\"a\" 1\n", 1)},
        {"unquoted key", WithEndLine(header + "i a 1\n", 1)},
        {"unclosed quote", WithEndLine(header + "s \"a\" \"abc\n", 1)},
        {"unknown escape", WithEndLine(header + "s \"a\" \"\\q\"\n", 1)},
        {"short hex escape", WithEndLine(header + "s \"a\" \"\\x4\"\n", 1)},
        {"raw tab in quotes", WithEndLine(header + "s \"a\" \"x\ty\"\n", 1)},
        {"raw high byte in quotes", WithEndLine(header + "s \"a\xc3\xa9\" \"x\"\n", 1)},
        {"junk after string", WithEndLine(header + "s \"a\" \"b\" c\n", 1)},
        {"int over range", WithEndLine(header + "i \"a\" 2147483648\n", 1)},
        {"int with junk", WithEndLine(header + "i \"a\" 12abc\n", 1)},
        {"empty int", WithEndLine(header + "i \"a\" \n", 1)},
        {"float with junk", WithEndLine(header + "f \"a\" 1.5x\n", 1)},
        {"float after two spaces", WithEndLine(header + "f \"a\"  1.5\n", 1)},
        {"CRLF line end", WithEndLine(header + "i \"a\" 1\r\n", 1)},
    };
    for (const BadFileCase& c : cases) {
        // The output starts with one entry, so a parser that clears it or fills it before finding
        // the error changes the size and is noticed.
        PrefEntries out = {{"sentinel", PrefValue(1)}};
        std::string why;
        EXPECT_FALSE(PrefStore::ParseFile(c.bytes, out, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name << ": a rejection must say why, for the log";
        EXPECT_EQ(out.size(), 1u) << c.name << ": a failed parse must not touch the output";
    }
    // Accepting the plain one-entry file proves that the header and end line shared by the cases
    // are sound; if they were not, all the rejections above would pass for the wrong reason.
    PrefEntries out;
    EXPECT_TRUE(PrefStore::ParseFile(good, out)) << "the cases above must fail for their own reason";
    EXPECT_TRUE(PrefStore::ParseFile(WithEndLine(header, 0), out)) << "an empty store is a valid file";
}

// Damaged files on open -------------------------------------------------------------------------

enum class DamageKind { Bytes, Folder, Fifo };

struct DamagedCase {
    const char* name;
    DamageKind kind;
    std::string bytes;  // for Bytes
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it, messages would show a raw dump of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

std::vector<DamagedCase> DamagedCases() {
    const std::string good = PrefStore::FormatFile({{"alpha", PrefValue(1)}, {"beta", PrefValue("two"s)}});
    std::string badChecksum = good;
    badChecksum[badChecksum.find(" 1\n") + 1] = '7';  // value changed, checksum kept
    std::string garbage;
    // The fixed seed gives the same bytes in each run, since the standard defines the output of
    // mt19937 exactly.
    std::mt19937 random(42);
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>(random() & 0xFFu);
    std::string huge = PrefStore::FormatFile({{"alpha", PrefValue(1)}});
    // The padding alone is as long as the limit, so with the header, the entry and the end line
    // the file is surely over it.
    huge.insert(huge.find("end"), PrefStore::kMaxFileBytes, 'x');
    return {
        {"Empty", DamageKind::Bytes, ""},
        {"TruncatedMidLine", DamageKind::Bytes, good.substr(0, good.find("beta") + 2)},
        {"BadChecksum", DamageKind::Bytes, badChecksum},
        {"GarbageBytes", DamageKind::Bytes, garbage},
        {"HeaderOnly", DamageKind::Bytes, "ectometer-prefs 1\n"},
        {"OverSizeLimit", DamageKind::Bytes, huge},
        {"FolderNamedPrefs", DamageKind::Folder, ""},
        {"FifoNamedPrefs", DamageKind::Fifo, ""},
    };
}

// Adds the parameter through WithParamInterface because the base fixture already derives from
// Test; TestWithParam would bring in a second Test base.
class PrefStoreDamagedFileTest : public PrefStoreFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefStoreDamagedFileTest, IsMovedAsideLoggedOnceAndTheStoreStartsEmptyAndUsable) {
    const DamagedCase& c = GetParam();
    // No store has run yet, so the folder has to be made before anything can be placed in it.
    fs::create_directories(dir);
    switch (c.kind) {
        case DamageKind::Bytes:
            WriteBytes(PrefsFile(), c.bytes);
            break;
        case DamageKind::Folder:
            fs::create_directory(PrefsFile());
            WriteBytes(PrefsFile() / "inside", "kept");
            break;
        case DamageKind::Fifo:
            ASSERT_EQ(mkfifo(PrefsFile().c_str(), 0600), 0);
            break;
    }

    alarm(60);  // a FIFO opened for reading blocks until a writer comes: fail loudly, not hang
    PrefStore store = OpenStore();
    // Cancels the timer. Left running, its SIGALRM would end the whole test process in some later
    // test.
    alarm(0);

    const std::vector<fs::path> asides = EntriesStartingWith(dir, "prefs.damaged-");
    // Must be an ASSERT: front() on an empty vector below would be undefined behaviour.
    ASSERT_EQ(asides.size(), 1u);
    const fs::path& aside = asides.front();
    // regex_match needs the whole name to fit: eight digits, T, six digits and Z, with nothing
    // after them while no other aside file has the same name.
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.damaged-\d{8}T\d{6}Z)"))) << aside;
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(PrefsFile().string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(aside.string()), std::string::npos) << log.Lines()[0];
    switch (c.kind) {
        case DamageKind::Bytes:
            // Comparing inside EXPECT_TRUE keeps a failure from printing the contents, which for
            // the oversized case are longer than the file limit.
            EXPECT_TRUE(ReadBytes(aside) == c.bytes) << "the aside file must keep the bytes";
            break;
        case DamageKind::Folder:
            EXPECT_EQ(ReadBytes(aside / "inside"), "kept");
            break;
        case DamageKind::Fifo:
            // Checks the type without opening the FIFO, since a read from it would wait for a
            // writer.
            EXPECT_TRUE(fs::is_fifo(aside));
            break;
    }
    EXPECT_EQ(store.KeyCount(), 0u);

    store.SetInt("after", 5);
    EXPECT_TRUE(store.IsSaved());
    // Drops the line about the damage, so that the next check sees what the reopen logs.
    log.TakeLines();
    // `store` is still alive and holds the folder, so this second store serves as a reader of what
    // was saved.
    EXPECT_EQ(OpenStore().GetInt("after", 0), 5);
    EXPECT_TRUE(log.Lines().empty());
    // Still one aside file: the saved file was accepted on reopening and not moved away as well.
    EXPECT_EQ(EntriesStartingWith(dir, "prefs.damaged-").size(), 1u);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PrefStoreDamagedFileTest, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Aside names carry a time stamp in whole seconds, so two quick opens usually want the same name.
// Plain renaming would then replace the first file with the second.
TEST_F(PrefStoreFileTest, ASecondDamageInTheSameSecondKeepsBothAsideFiles) {
    fs::create_directories(dir);
    WriteBytes(PrefsFile(), "first damage");
    OpenStore();
    WriteBytes(PrefsFile(), "second damage");
    OpenStore();
    std::vector<std::string> kept;
    for (const fs::path& aside : EntriesStartingWith(dir, "prefs.damaged-")) kept.push_back(ReadBytes(aside));
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Failed writes ---------------------------------------------------------------------------------

// Each case breaks writing in its own way, then heals it. CI runs as root, so most of the ways
// are ones that permissions cannot bypass.
struct WriteFailureCase {
    const char* name;
    // Runs while the store is open and has one good save behind it. `heal` must undo it
    // completely, because the test then expects a save to succeed.
    std::function<void(PrefStoreFileTest&)> inject;
    std::function<void(PrefStoreFileTest&)> heal;
    // False when the injection itself deletes the preference file, so there is nothing left to
    // compare with.
    bool oldFileSurvives;
    bool needsNonRoot;
};
void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }

// Public like its base, because the case lambdas call the limit functions from outside.
class PrefStoreWriteFailureTest : public PrefStoreFileTest, public ::testing::WithParamInterface<WriteFailureCase> {
public:
    void TearDown() override {
        RestoreFileSizeLimit();  // also when an assertion left the case early
        PrefStoreFileTest::TearDown();
    }

    // Like a full disk for this process only: writes past a few bytes fail with EFBIG.
    void LimitFileSize() {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Stored before the limit is changed; a filled value is also the sign that there is
        // something to restore.
        savedLimit = limit;
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write call
        // returns an error that the store can handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Just the soft limit is lowered. The hard limit stays, so that a process without
        // privileges can raise the soft one again. The header line alone has 18 bytes, so 8 is too
        // small for a save.
        limit.rlim_cur = 8;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void RestoreFileSizeLimit() {
        // Both `heal` and TearDown call this; the second call finds nothing saved and does
        // nothing.
        if (!savedLimit) return;
        // The limit goes up before the signal handler comes back, so no write in between can meet
        // the low limit with the default action in place.
        setrlimit(RLIMIT_FSIZE, &*savedLimit);
        std::signal(SIGXFSZ, previousHandler);
        savedLimit.reset();
    }

    std::optional<rlimit> savedLimit;
    void (*previousHandler)(int) = SIG_DFL;
};

TEST_P(PrefStoreWriteFailureTest, LogsOnceKeepsTheValueInMemoryAndTheOldFileIntact) {
    const WriteFailureCase& c = GetParam();
    if (c.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    PrefStore store = OpenStore();
    store.SetInt("a", 1);
    ASSERT_TRUE(store.IsSaved());
    // Taken after a successful save, so it is the good state that a failed write must preserve.
    const std::string before = ReadBytes(PrefsFile());

    c.inject(*this);
    store.SetInt("b", 2);
    // Healing comes before the checks, so that they and the reads of the folder work normally. The
    // failure has already happened by then.
    c.heal(*this);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("not saved"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(store.GetInt("b", 0), 2);
    EXPECT_FALSE(store.IsSaved());
    EXPECT_FALSE(fs::exists(TempFile())) << "no half-written temp file";
    if (c.oldFileSurvives) {
        EXPECT_TRUE(ReadBytes(PrefsFile()) == before) << "a failed write must leave the good file alone";
        // `store` still holds the folder, so this one just reads: "b" must be missing on disk
        // although memory has it.
        EXPECT_EQ(OpenStore().GetInt("b", 0), 0);
    }

    // Setting the same value again must write now, although it equals what memory holds.
    log.TakeLines();
    store.SetInt("b", 2);
    EXPECT_TRUE(store.IsSaved());
    EXPECT_TRUE(log.Lines().empty());
    const PrefStore reopened = OpenStore();
    // "a" was not set again, yet it must be there even when the folder had been deleted: a save
    // writes all entries and not just the changed one.
    EXPECT_EQ(reopened.GetInt("a", 0), 1);
    EXPECT_EQ(reopened.GetInt("b", 0), 2);
}

// The two flags at the end of each case are oldFileSurvives and needsNonRoot. The downcasts in
// DiskFull are valid because this suite runs its cases on PrefStoreWriteFailureTest objects and no
// others.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreWriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"TempPathIsAFolder", [](PrefStoreFileTest& t) { fs::create_directory(t.TempFile()); },
                         [](PrefStoreFileTest& t) { fs::remove(t.TempFile()); }, true, false},
        WriteFailureCase{
            "DiskFull", [](PrefStoreFileTest& t) { static_cast<PrefStoreWriteFailureTest&>(t).LimitFileSize(); },
            [](PrefStoreFileTest& t) { static_cast<PrefStoreWriteFailureTest&>(t).RestoreFileSizeLimit(); }, true,
            false},
        WriteFailureCase{"FolderRemoved", [](PrefStoreFileTest& t) { fs::remove_all(t.dir); },
                         [](PrefStoreFileTest& t) { fs::create_directory(t.dir); }, false, false},
        WriteFailureCase{
            "ReadOnlyFolder",
            [](PrefStoreFileTest& t) { fs::permissions(t.dir, fs::perms::owner_read | fs::perms::owner_exec); },
            [](PrefStoreFileTest& t) { fs::permissions(t.dir, fs::perms::owner_all); }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file over the limit is treated as damaged on the next open and moved aside, so writing one
// would cost the user every other preference too.
TEST_F(PrefStoreFileTest, AWriteThatWouldPassTheSizeLimitIsRefusedNotLeftToDamageTheFile) {
    PrefStore store = OpenStore();
    store.SetInt("a", 1);
    const std::string before = ReadBytes(PrefsFile());
    // The value alone fills the limit, so the header, the key and the end line push the file past
    // it.
    store.SetString("runaway", std::string(PrefStore::kMaxFileBytes, 'x'));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(store.IsSaved());
    EXPECT_EQ(store.GetString("runaway", "").size(), PrefStore::kMaxFileBytes);
    EXPECT_TRUE(ReadBytes(PrefsFile()) == before);

    // Deleting is a change like any other and triggers a new save, which now fits.
    store.DeleteKey("runaway");
    EXPECT_TRUE(store.IsSaved());
    EXPECT_EQ(OpenStore().GetInt("a", 0), 1);
    // The count is still 1, the line from the refused write, so neither the delete nor the reopen
    // added one.
    EXPECT_EQ(log.Lines().size(), 1u) << "the reopen must find a sound file";
}

TEST_F(PrefStoreFileTest, AnUncreatableFolderLeavesAWorkingStoreInMemory) {
    // A regular file in the middle of the path makes folder creation fail for root as well, which
    // permissions would not.
    WriteBytes(root / "blocker", "a file where a folder should be");
    PrefStore store = PrefStore::Open((root / "blocker" / "ectometer").string(), log);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("blocker"), std::string::npos) << log.Lines()[0];
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a", 0), 3);
    // One line comes from the failed open and one from the write; the store keeps working in
    // between.
    EXPECT_EQ(log.Lines().size(), 2u) << "the failed write says so";

    PrefStore noFolder = PrefStore::Open("", log);
    noFolder.SetString("s", "v");
    EXPECT_EQ(noFolder.GetString("s", ""), "v");
    EXPECT_TRUE(noFolder.FilePath().empty()) << "an empty folder must not mean \"/prefs\"";
}

// The default folder ----------------------------------------------------------------------------

// Sets or unsets environment variables for one scope.
class ScopedEnv {
public:
    // A null `value` unsets the variable. The old value is copied into a string because the
    // pointer from getenv may become invalid once the environment changes.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the state found by the constructor, including the case where the variable did not
    // exist.
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    // A copy would restore the variable a second time, possibly after other code had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Holds the pointer and not a copy, so the name must outlive the object; string literals do.
    const char* _name;
    // An empty optional means the variable was unset, which is not the same as being set to an
    // empty string.
    std::optional<std::string> _old;
};

TEST(DefaultPrefsDir, FollowsXdgConfigHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The last case matters because an XDG_CONFIG_HOME that is set but empty must count as unset;
    // joining it as it is would lose the home folder.
    const Case cases[] = {
        {"/x/cfg", "/home/u", "/x/cfg/ectometer"},
        {nullptr, "/home/u", "/home/u/.config/ectometer"},
        {"", "/home/u", "/home/u/.config/ectometer"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so a value from one case cannot leak into the next.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultPrefsDir(), c.expected) << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

// One running copy per folder --------------------------------------------------------------------

TEST_F(PrefStoreFileTest, ASecondStoreOnAHeldFolderReadsButNeverWrites) {
    PrefStore first = OpenStore();
    first.SetInt("mine", 1);
    EXPECT_TRUE(first.InUseMessage().empty());
    const std::string before = ReadBytes(PrefsFile());

    PrefStore second = OpenStore();
    // The holder is a store in this same process, so the message carries this process's own id. It
    // also shows that the hold works between two stores of one process, not just between
    // processes.
    EXPECT_EQ(second.InUseMessage(), "Ectometer is already running with the preference folder " + dir.string() +
                                         " (process " + std::to_string(getpid()) + ")");
    EXPECT_EQ(second.GetInt("mine", 0), 1);  // it sees what the running copy keeps
    // Two refused writes with different values, so that the single log line below cannot be
    // explained by the second call changing nothing.
    second.SetInt("theirs", 2);
    second.SetInt("theirs", 3);
    EXPECT_FALSE(second.IsSaved());
    EXPECT_EQ(ReadBytes(PrefsFile()), before);
    ASSERT_EQ(log.Lines().size(), 1u);  // one line for every refused write
    EXPECT_EQ(log.Lines()[0], "Preferences not saved to " + PrefsFile().string() + ": " + second.InUseMessage() +
                                  "; changes are kept in memory only");

    first.SetInt("mine", 4);  // the holder goes on writing
    EXPECT_TRUE(first.IsSaved());
}

TEST_F(PrefStoreFileTest, TheFolderIsFreeAgainOnceItsStoreIsGone) {
    { OpenStore().SetInt("k", 1); }
    // If the hold outlived the store, this open would give a message and the save below would be
    // refused.
    PrefStore again = OpenStore();
    EXPECT_TRUE(again.InUseMessage().empty());
    again.SetInt("k", 2);
    EXPECT_TRUE(again.IsSaved());
}

// Something planted at the temporary file's name, after the store opened: the write must
// neither follow it nor write into the file it stands for, and must still succeed.
TEST_F(PrefStoreFileTest, NothingPlantedAtTheTemporaryNameIsWrittenThrough) {
    struct Plant {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*plant)(const fs::path& victim, const fs::path& temp);
    };
    const Plant plants[] = {
        {"a symbolic link", [](const fs::path& victim, const fs::path& temp) { fs::create_symlink(victim, temp); }},
        {"a hard link", [](const fs::path& victim, const fs::path& temp) { fs::create_hard_link(victim, temp); }},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        fs::remove_all(dir);
        // The store must be open before the link is planted, because opening removes a leftover at
        // the temporary name and the write would then never meet it.
        PrefStore store = OpenStore();
        const fs::path victim = root / "victim";
        WriteBytes(victim, "keep me");
        p.plant(victim, TempFile());
        store.SetInt("k", 7);
        EXPECT_TRUE(store.IsSaved()) << (log.Lines().empty() ? "" : log.Lines().back());
        // Opening the temporary name for truncation would empty this file in both cases: a
        // symbolic link leads to it, and a hard link is the same file under another name.
        EXPECT_EQ(ReadBytes(victim), "keep me");
        // Closes the writing store first, so the value comes from disk and through a store that
        // has the folder to itself.
        EXPECT_EQ(OpenStoreAfter(std::move(store)).GetInt("k", 0), 7);
        fs::remove(victim);
    }
}

// A checksum-valid file may still hold NaN or infinity (the format writes them): no caller
// can use one, so it reads as the caller's default, with one log line per key.
TEST_F(PrefStoreFileTest, ANonFiniteStoredFloatReadsAsTheDefault) {
    fs::create_directories(dir);
    WriteBytes(PrefsFile(), WithEndLine("ectometer-prefs 1\n"
                                        "f \"a\" nan\n"
                                        "f \"b\" -inf\n"
                                        "f \"c\" 0.5\n",
                                        3));
    const PrefStore store = OpenStore();
    // Three keys show that the file was accepted whole; a non-finite float is not damage.
    ASSERT_EQ(store.KeyCount(), 3u) << (log.Lines().empty() ? "" : log.Lines().back());
    // The second pass must return the same defaults without logging again; the exact list below
    // would show a repeated line.
    for (int read = 0; read < 2; ++read) {
        // The defaults differ between the two keys, so a fixed replacement value inside the store
        // would not pass.
        EXPECT_EQ(store.GetFloat("a", 0.25f), 0.25f);
        EXPECT_EQ(store.GetFloat("b", -1.0f), -1.0f);
        EXPECT_EQ(store.GetFloat("c", 0.0f), 0.5f);
    }
    // Comparing the whole list also proves that the usable key "c" caused no line.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Preference \"a\" holds NaN, not a usable number; reading its default instead",
                               "Preference \"b\" holds an infinity, not a usable number; reading its default instead",
                           }));
}

// Durability across a killed writer -------------------------------------------------------------

// The child writes k0, k1, ... one durable SetInt at a time and reports each finished write
// through a pipe; the parent kills it with SIGKILL at a varying moment, then reads the store.
TEST_F(PrefStoreFileTest, AWriterKilledMidWriteLosesNothingItReported) {
    // The seed fixes how many reports are awaited and how many yields follow, but the exact point
    // of the kill still depends on the scheduler.
    std::mt19937 random(20240611);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(dir);
        // From 0 to 39. With 0, the parent acts after the first report, the one for k0.
        const int32_t killAfter = static_cast<int32_t>(random() % 40);
        const unsigned yields = random() % 3000;  // lands the kill at varying points of a write

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            Log childLog;
            childLog.SetEcho(false);
            PrefStore store = PrefStore::Open(dir.string(), childLog);
            // Far more rounds than the parent waits for, so the child should still be writing when
            // it is killed. Reaching the end would exit with 0 and fail the parent's check.
            for (int32_t i = 0; i < 1000000; ++i) {
                store.SetInt("k" + std::to_string(i), i * 7 + 1);
                // The length runs from 0 to 49 and drops back to 0 at i = 50, so the new file is
                // at times shorter than the one it replaces.
                store.SetString("last", std::string(static_cast<size_t>(i % 50), 'x'));  // grow and shrink
                // _exit leaves without running destructors or returning into the test framework. A
                // normal return would let the child run the fixture's TearDown and delete the
                // folder the parent is about to check.
                if (!store.IsSaved()) _exit(2);
                // Sent after both values are saved, so a report for i promises that k0 to ki and
                // "last" are on disk.
                if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
            _exit(0);
        }
        // The parent must close its copy of the writing end. Otherwise the read below would never
        // see the end of the pipe if the child died early, and would wait forever.
        close(pipeFds[1]);
        int32_t reported = -1;
        while (reported < killAfter) {
            int32_t next = 0;
            // A write this small to a pipe is atomic, so a report arrives whole. A short result
            // means that the child is gone.
            if (read(pipeFds[0], &next, sizeof next) != static_cast<ssize_t>(sizeof next)) break;
            reported = next;
        }
        for (unsigned i = 0; i < yields; ++i) sched_yield();
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is still writing or holding the folder
        // when the store is opened below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself (a failed write?), status " << status;
        // Reports come in the order 0, 1, 2 and so on, so the loop stops exactly at killAfter
        // unless the pipe ended early.
        ASSERT_EQ(reported, killAfter);

        const PrefStore store = OpenStore();
        // An empty log means that the file was sound and that the dead child no longer holds the
        // folder.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_TRUE(EntriesStartingWith(dir, "prefs.damaged").empty());
        EXPECT_FALSE(fs::exists(TempFile()));
        // Counts the unbroken run k0, k1, ... and so stops at the first gap.
        int32_t present = 0;
        while (store.HasKey("k" + std::to_string(present))) ++present;
        // With reported = 5, keys k0 to k5 must exist, which makes `present` at least 6. It may be
        // more, because the child kept writing until the kill.
        EXPECT_GT(present, reported) << "a write the child reported as done is missing";
        for (int32_t i = 0; i < present; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i), -1), i * 7 + 1);
        // The extra 1 is "last", which was saved before the first report. A key beyond a gap would
        // make the store's count larger than this sum.
        EXPECT_EQ(store.KeyCount(), static_cast<size_t>(present) + 1) << "keys written out of order";
    }
}

}  // namespace
}  // namespace ecto
