// The preference store: its file format, the parser, and the durable whole-file rewrite.
//
// Sections: 1. the file format (this comment)  2. checksum and escaping  3. parsing helpers
//           4. file access (POSIX; the store touches files nowhere else)
//           5. ParseFile and FormatFile  6. the store
//
// 1. The file format, version 1. Plain ASCII text, every line ends in "\n":
//
//     ectometer-prefs 1
//     s "CurrentSelectedSkin" "soviet"
//     i "Notified" 1
//     f "maindeviceparams_gravity0" 0.25
//     end 3 74d1aa42
//
// - The first line names the format and its version. A file of another version is not guessed
//   at: it is treated like a damaged one (below), so an older build never half-reads a newer file.
// - Then one entry per line, sorted by key: a type letter (i = 32-bit signed int, f = float,
//   s = string), a space, the quoted key, a space, the value. Ints are plain decimal. Floats are
//   the shortest decimal that reads back to the very same bits, written and read in the "C"
//   locale; "inf", "-inf" and "nan" included (a NaN reads back as a NaN, not always with the
//   same payload). A string value is quoted like a key.
// - Inside quotes, the bytes 0x20..0x7E stand for themselves except '"' and '\', which are
//   written \" and \\; newline and tab are \n and \t; every other byte is \xHH. So any byte
//   sequence, the empty one included, round-trips exactly, and the file stays ASCII.
// - The last line is "end", the number of entries and the CRC-32 (the zlib one, 8 lowercase hex
//   digits) of every byte before the "end" line. Nothing may follow its newline. A file cut short
//   anywhere has no valid end line, so a truncated file is always detected.
// - Keys are unique. Anything else (a bad header, a bad line, a bad count or checksum, data
//   after the end line, over 4 MiB) makes the whole file damaged: it is renamed to
//   "prefs.damaged-<UTC time>", kept for a human to look at, and the store starts empty.
//   Trusting half of a damaged file could bring back values the user never chose.
//
// Writing: the whole file goes to "prefs.tmp" in the same folder, is fsynced, renamed over
// "prefs", and the folder is fsynced so that the rename itself survives a power cut. A crash at
// any moment leaves the old file or the new one, never a mix; a leftover "prefs.tmp" is removed
// on the next open, since its rename never happened and so no caller was told it was saved.
// The temporary file is always created afresh (exclusive, no links followed).
//
// Locking: "prefs.lock" in the same folder carries an exclusive flock for as long as a store
// has the folder open, and the holder's process id as text, and the folder itself a shared one.
// It is never removed (removing a lock file races with the next copy taking it); a stale one
// holds no lock. Where "prefs.lock" cannot be used, the folder carries an exclusive flock
// instead; where that fails too, the store refuses to write.
#include "platform/prefs/PrefStore.h"

#include "platform/core/Log.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <locale.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace ecto {

namespace {

constexpr std::string_view kHeader = "ectometer-prefs 1\n";
constexpr std::string_view kHeaderName = "ectometer-prefs ";
constexpr std::string_view kEndWord = "end ";

// 2. Checksum and escaping ---------------------------------------------------------------------

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (byte >= 0x20 && byte <= 0x7E) {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0Fu];
        }
    }
    out += '"';
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// 3. Parsing helpers -----------------------------------------------------------------------------
// Each Take* consumes a field from the front of `rest` and returns false when it is malformed.

bool TakeChar(std::string_view& rest, char expected) {
    if (rest.empty() || rest.front() != expected) return false;
    rest.remove_prefix(1);
    return true;
}

bool TakeQuoted(std::string_view& rest, std::string& out) {
    if (!TakeChar(rest, '"')) return false;
    out.clear();
    size_t i = 0;
    while (i < rest.size()) {
        const char ch = rest[i];
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"') {
            rest.remove_prefix(i + 1);
            return true;
        }
        if (byte < 0x20 || byte > 0x7E) return false;  // the writer escapes these
        if (ch != '\\') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 >= rest.size()) return false;
        const char kind = rest[i + 1];
        if (kind == '"' || kind == '\\') {
            out += kind;
            i += 2;
        } else if (kind == 'n') {
            out += '\n';
            i += 2;
        } else if (kind == 't') {
            out += '\t';
            i += 2;
        } else if (kind == 'x') {
            if (i + 3 >= rest.size()) return false;
            const int high = HexValue(rest[i + 2]);
            const int low = HexValue(rest[i + 3]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 4;
        } else {
            return false;
        }
    }
    return false;  // no closing quote
}

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// strtof follows the process locale, which could use ',' as the decimal mark; the file must read
// the same whatever the locale, so parsing switches this thread to "C" for the call.
float StrToFloatInCLocale(const char* text, char** end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(cLocale);  // a null cLocale only queries
    const float value = std::strtof(text, end);
    uselocale(previous);
    return value;
}

// The shortest text that reads back as exactly `value`, whatever the locale. (std::to_chars
// would do, but the web build's libc++ has no floating-point to_chars.)
std::string FloatToText(float value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(cLocale);
    char text[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (value != value || std::strtof(text, nullptr) == value) break;  // NaN: "nan" at once
    }
    uselocale(previous);
    return text;
}

bool ParseFloat(std::string_view text, float& out) {
    char buffer[64];
    if (text.empty() || text.size() >= sizeof buffer) return false;
    const char first = text.front();
    const bool plausibleStart = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.' ||
                                (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (!plausibleStart) return false;  // strtof would skip leading white space
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    out = StrToFloatInCLocale(buffer, &end);
    return end == buffer + text.size();
}

// Parses "<count> <crc>" of the end line.
bool ParseEndLine(std::string_view rest, size_t& count, uint32_t& crc) {
    const size_t space = rest.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view countText = rest.substr(0, space);
    const std::string_view crcText = rest.substr(space + 1);
    if (countText.empty() || crcText.size() != 8) return false;
    const auto counted = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (counted.ec != std::errc{} || counted.ptr != countText.data() + countText.size()) return false;
    const auto crced = std::from_chars(crcText.data(), crcText.data() + crcText.size(), crc, 16);
    return crced.ec == std::errc{} && crced.ptr == crcText.data() + crcText.size();
}

// Parses one entry line; returns what is wrong with it, or nothing.
std::optional<std::string> ParseEntry(std::string_view line, PrefEntries& entries) {
    if (line.size() < 2 || line[1] != ' ') return "expected a type letter and a space";
    const char type = line[0];
    std::string_view rest = line.substr(2);
    std::string key;
    if (!TakeQuoted(rest, key)) return "bad quoted key";
    if (!TakeChar(rest, ' ')) return "expected a space after the key";
    PrefValue value;
    if (type == 'i') {
        int32_t number = 0;
        if (!ParseInt(rest, number)) return "bad int value";
        value = number;
    } else if (type == 'f') {
        float number = 0;
        if (!ParseFloat(rest, number)) return "bad float value";
        value = number;
    } else if (type == 's') {
        std::string text;
        if (!TakeQuoted(rest, text) || !rest.empty()) return "bad quoted string value";
        value = std::move(text);
    } else {
        return "unknown type letter";
    }
    if (!entries.emplace(std::move(key), std::move(value)).second) return "duplicate key";
    return std::nullopt;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// 4. File access -------------------------------------------------------------------------------

std::string Describe(const char* step, int err) { return std::string(step) + " failed: " + std::strerror(err); }

// Creates `dir` and any missing parent with mode 0700 (whatever the umask). 0 or an errno value.
int MakeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i != dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) == 0) {
            chmod(part.c_str(), 0700);
            continue;
        }
        const int err = errno;
        struct stat st {};
        if (stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// Makes a finished rename survive a power cut. Some file systems cannot sync a folder at all
// (EINVAL); nothing better can be done there, so that counts as done.
std::optional<std::string> SyncFolder(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Describe("opening the folder to sync it", errno);
    std::optional<std::string> problem;
    if (fsync(fd) != 0 && errno != EINVAL) problem = Describe("syncing the folder", errno);
    close(fd);
    return problem;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

// Creates the temporary file afresh: exclusively and following no link, so that nothing found
// at its name (a planted link, a hard link to another file) is ever written through. Whatever
// is there is not another writer's (the folder lock keeps those out): it is removed, never
// opened.
int CreateTemp(const std::string& tempPath) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(tempPath.c_str(), kFlags, 0600);
    if (fd < 0 && errno == EEXIST && unlink(tempPath.c_str()) == 0) fd = open(tempPath.c_str(), kFlags, 0600);
    return fd;
}

// Temp file, fsync, rename, folder fsync. Returns what failed, or nothing. On failure before
// the rename the temp file is removed and the old file is untouched.
std::optional<std::string> WriteDurably(const std::string& dir, const std::string& tempPath, const std::string& path,
                                        std::string_view bytes) {
    const int fd = CreateTemp(tempPath);
    if (fd < 0) return Describe("creating the temporary file", errno);
    std::optional<std::string> problem;
    // fchmod because open's mode is filtered by the umask.
    if (fchmod(fd, 0600) != 0)
        problem = Describe("setting the file mode", errno);
    else if (!WriteAll(fd, bytes))
        problem = Describe("writing", errno);
    else if (fsync(fd) != 0)
        problem = Describe("syncing", errno);
    if (close(fd) != 0 && !problem) problem = Describe("closing", errno);
    if (!problem && rename(tempPath.c_str(), path.c_str()) != 0) problem = Describe("renaming", errno);
    if (problem) {
        unlink(tempPath.c_str());
        return problem;
    }
    return SyncFolder(dir);
}

struct FileRead {
    bool missing = false;
    std::string bytes;
    std::string problem;  // non-empty: the file is there but cannot be used
    // The problem is not the file's content (access refused, an I/O error): the file may be
    // perfectly good, so it must be left exactly as it is.
    bool unreadable = false;
};

FileRead ReadPrefsFile(const std::string& path) {
    FileRead result;
    // O_NONBLOCK so that a FIFO in place of the file cannot hang the app at start.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            result.missing = true;
        } else {
            result.problem = Describe("opening", errno);
            result.unreadable = true;
        }
        return result;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        result.problem = Describe("reading its status", errno);
        result.unreadable = true;
    } else if (!S_ISREG(st.st_mode)) {
        result.problem = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > PrefStore::kMaxFileBytes) {
        result.problem = "it is larger than 4 MiB";
    } else {
        // Read to the end rather than trusting st_size, but never past the limit.
        result.bytes.resize(PrefStore::kMaxFileBytes + 1);
        size_t have = 0;
        while (have < result.bytes.size()) {
            const ssize_t got = read(fd, result.bytes.data() + have, result.bytes.size() - have);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result.problem = Describe("reading", errno);
                result.unreadable = true;
                break;
            }
            if (got == 0) break;
            have += static_cast<size_t>(got);
        }
        result.bytes.resize(have);
        if (result.problem.empty() && have > PrefStore::kMaxFileBytes) result.problem = "it is larger than 4 MiB";
    }
    close(fd);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

template <class T>
const T* FindAs(const PrefEntries& entries, std::string_view key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // Bit for bit, so -0 and 0 differ and a NaN equals itself (memcpy: the web build's
        // libc++ has no std::bit_cast).
        uint32_t x = 0, y = 0;
        std::memcpy(&x, fa, sizeof x);
        std::memcpy(&y, &std::get<float>(b), sizeof y);
        return x == y;
    }
    return a == b;
}

}  // namespace

// 5. ParseFile and FormatFile ------------------------------------------------------------------

bool PrefStore::ParseFile(std::string_view bytes, PrefEntries& out, std::string* why) {
    if (bytes.empty()) return Fail(why, "the file is empty");
    if (bytes.size() > kMaxFileBytes) return Fail(why, "it is larger than 4 MiB");
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        if (kHeader.starts_with(bytes)) return Fail(why, "truncated in the header");
        if (bytes.starts_with(kHeaderName)) return Fail(why, "unsupported format version");
        return Fail(why, "not a preference file (bad header)");
    }
    PrefEntries entries;
    size_t lineStart = kHeader.size();
    for (size_t lineNumber = 2;; ++lineNumber) {
        const size_t lineEnd = bytes.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) {
            if (lineStart == bytes.size()) return Fail(why, "truncated: no end line");
            return Fail(why, "truncated: line " + std::to_string(lineNumber) + " is cut short");
        }
        const std::string_view line = bytes.substr(lineStart, lineEnd - lineStart);
        if (line.substr(0, kEndWord.size()) == kEndWord) {
            size_t count = 0;
            uint32_t crc = 0;
            if (!ParseEndLine(line.substr(kEndWord.size()), count, crc)) return Fail(why, "bad end line");
            if (crc != Crc32(bytes.substr(0, lineStart))) return Fail(why, "bad checksum");
            if (count != entries.size()) return Fail(why, "entry count does not match");
            if (lineEnd + 1 != bytes.size()) return Fail(why, "data after the end line");
            break;
        }
        if (auto problem = ParseEntry(line, entries)) {
            return Fail(why, "line " + std::to_string(lineNumber) + ": " + *problem);
        }
        lineStart = lineEnd + 1;
    }
    out = std::move(entries);
    return true;
}

std::string PrefStore::FormatFile(const PrefEntries& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        const int32_t* asInt = std::get_if<int32_t>(&value);
        const float* asFloat = std::get_if<float>(&value);
        out += asInt ? 'i' : asFloat ? 'f' : 's';
        out += ' ';
        AppendQuoted(out, key);
        out += ' ';
        char number[64];
        if (asInt) {
            out.append(number, std::to_chars(number, number + sizeof number, *asInt).ptr);
        } else if (asFloat) {
            out += FloatToText(*asFloat);
        } else {
            AppendQuoted(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", entries.size(), static_cast<unsigned>(Crc32(out)));
    out += end;
    return out;
}

// 6. The store ---------------------------------------------------------------------------------

std::string DefaultPrefsDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/ectometer";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    if (home.empty()) return {};
    return home + "/.config/ectometer";
}

struct PrefStore::FolderLock {
    int fd = -1;     // prefs.lock, or the folder when prefs.lock is unusable
    int dirFd = -1;  // the folder's shared lock beside prefs.lock
    ~FolderLock() {
        // Closing releases the locks.
        if (fd >= 0) close(fd);
        if (dirFd >= 0) close(dirFd);
    }
};

PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() = default;

PrefStore PrefStore::InMemory() { return PrefStore(); }

namespace {
// The process named in a lock file, "" when it says nothing readable.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
    return pid;
}
}  // namespace

void PrefStore::TakeLock() {
    const std::string lockPath = _dir + "/prefs.lock";
    // Non-blocking and no links: whatever sits at the name must not hang or redirect the start.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = fd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (fd >= 0) close(fd);
        TakeFolderLock(lockPath + ": " + why);
        return;
    }
    _lock = std::make_unique<FolderLock>();
    _lock->fd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const std::string holder = HolderOf(fd);
        _inUse = "Ectometer is already running with the preference folder " + _dir +
                 (holder.empty() ? std::string() : " (process " + holder + ")");
        _lock.reset();
        return;
    }
    // The folder itself, shared, for as long as the store is open: a copy that finds prefs.lock
    // unusable locks the folder exclusively instead, so each of the two sees the other. (A
    // folder that cannot be opened is no sign of another copy: prefs.lock guards then.)
    if (const int dirFd = open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        if (flock(dirFd, LOCK_SH | LOCK_NB) == 0) {
            _lock->dirFd = dirFd;
        } else {
            const bool held = errno == EWOULDBLOCK;
            close(dirFd);
            if (held) {
                _inUse = "Ectometer is already running with the preference folder " + _dir;
                _lock.reset();
                return;
            }
        }
    }
    // Names the holder for a second copy's message; the lock holds even when this fails.
    const std::string pid = std::to_string(getpid()) + "\n";
    const bool named =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)named;
}

void PrefStore::TakeFolderLock(const std::string& lockFileProblem) {
    // The lock file is unusable (a link, a FIFO or a folder at its name, or access refused): the
    // folder itself carries the lock then, so that two copies still never write at once.
    const int fd = open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        _lock = std::make_unique<FolderLock>();
        _lock->fd = fd;
        _log->Warn("Preferences folder " + _dir + ": " + lockFileProblem + "; locked the folder itself instead");
        return;
    }
    const int err = errno;
    if (fd >= 0) close(fd);
    if (fd >= 0 && err == EWOULDBLOCK) {
        _inUse = "Ectometer is already running with the preference folder " + _dir;
        return;
    }
    // No lock at all: a second copy could not be told apart, and two writers would overwrite
    // each other's keys. Better to keep this run's changes in memory and say so.
    _readOnly = "the folder cannot be locked against a second copy (" + lockFileProblem +
                "; the folder itself: " + std::strerror(err) + ")";
}

PrefStore PrefStore::Open(const std::string& dir, Log& log) {
    PrefStore store;
    store._log = &log;
    if (dir.empty()) {
        // Never fall back to "/prefs" or the working folder: that would scatter files around.
        log.Warn("Preferences have no folder to live in; changes will last only until the app quits");
        return store;
    }
    store._dir = dir;
    store._path = dir + "/prefs";
    store._tempPath = store._path + ".tmp";
    if (const int err = MakeFolders(dir); err != 0) {
        // Writes will still be tried (and logged) in case the folder appears later.
        log.Warn("Preferences folder " + dir + " cannot be created (" + std::strerror(err) +
                 "); changes will be kept in memory only");
        return store;
    }
    store.TakeLock();
    if (!store._inUse.empty() || !store._readOnly.empty()) {
        // Read what the running copy keeps, or what is there, but leave the files alone: no
        // clean-up, no moving a file aside, no writes.
        FileRead file = ReadPrefsFile(store._path);
        if (file.problem.empty() && !file.missing) ParseFile(file.bytes, store._entries);
        if (!store._readOnly.empty()) store.RefuseWrites();
        return store;
    }
    unlink(store._tempPath.c_str());  // a writer killed before its rename
    store.Load();
    return store;
}

void PrefStore::Load() {
    FileRead file = ReadPrefsFile(_path);
    if (file.missing) return;  // first run
    if (file.unreadable) {
        // Not damage: the file may hold every setting the user made, and a later start (with
        // the access mended) must find it as it was. Nothing is written over it meanwhile.
        _readOnly = "the file cannot be read (" + file.problem + ")";
        RefuseWrites();
        return;
    }
    std::string why = file.problem;
    if (why.empty() && ParseFile(file.bytes, _entries, &why)) return;
    MoveAside(why);
}

void PrefStore::MoveAside(const std::string& reason) {
    const std::string base = _path + ".damaged-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; PathExists(aside) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    if (rename(_path.c_str(), aside.c_str()) != 0) {
        const std::string error = std::strerror(errno);  // before any allocation can touch errno
        _log->Warn("Preferences file " + _path + " is damaged (" + reason + ") and could not be moved aside (" + error +
                   "); starting with no preferences");
        return;
    }
    SyncFolder(_dir);  // best effort: the aside name is for a human, not for durability
    _log->Warn("Preferences file " + _path + " is damaged (" + reason + "); moved it to " + aside +
               " and starting with no preferences");
}

void PrefStore::RefuseWrites() {
    _log->Warn("Preferences in " + _dir + " are not saved: " + _readOnly +
               "; running on the defaults and what could be read, changes are kept in memory only");
    _refusalLogged = true;
}

void PrefStore::Save() {
    if (_path.empty()) return;
    assert(_log && "a store with a file always has a log");
    if (!_readOnly.empty()) {
        _saved = false;
        return;  // said once, when the store was opened
    }
    if (!_inUse.empty()) {
        _saved = false;
        if (!_refusalLogged)
            _log->Warn("Preferences not saved to " + _path + ": " + _inUse + "; changes are kept in memory only");
        _refusalLogged = true;
        return;
    }
    const std::string bytes = FormatFile(_entries);
    if (bytes.size() > kMaxFileBytes) {
        _saved = false;
        _log->Warn("Preferences not saved to " + _path + ": they would take " + std::to_string(bytes.size()) +
                   " bytes, over the 4 MiB limit; the change is kept in memory only");
        return;
    }
    if (auto problem = WriteDurably(_dir, _tempPath, _path, bytes)) {
        _saved = false;
        _log->Warn("Preferences not saved to " + _path + ": " + *problem + "; the change is kept in memory only");
        return;
    }
    _saved = true;
}

void PrefStore::Put(std::string_view key, PrefValue value) {
    const auto it = _entries.find(key);
    if (it == _entries.end()) {
        _entries.emplace(std::string(key), std::move(value));
    } else {
        // An unchanged value is already on disk, unless an earlier write failed.
        if (_saved && SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    Save();
}

int32_t PrefStore::GetInt(std::string_view key, int32_t def) const {
    const int32_t* value = FindAs<int32_t>(_entries, key);
    return value ? *value : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const float* value = FindAs<float>(_entries, key);
    if (!value) return def;
    if (!std::isfinite(*value)) {
        // The format keeps NaN and infinity, but no caller can use one (a needle turned by NaN
        // vanishes): read the default, and say so once per key.
        if (_log && _nonFiniteLogged.emplace(key).second)
            _log->Warn("Preference \"" + std::string(key) + "\" holds " + (std::isnan(*value) ? "NaN" : "an infinity") +
                       ", not a usable number; reading its default instead");
        return def;
    }
    return *value;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* value = FindAs<std::string>(_entries, key);
    return value ? *value : std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

const PrefValue* PrefStore::Stored(std::string_view key) const {
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

void PrefStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }

void PrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = _entries.find(key);
    if (it == _entries.end() && _saved) return;
    if (it != _entries.end()) _entries.erase(it);
    Save();
}

void PrefStore::DeleteAll() {
    if (_entries.empty() && _saved) return;
    _entries.clear();
    Save();
}

}  // namespace ecto
