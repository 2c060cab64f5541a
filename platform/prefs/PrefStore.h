#pragma once
// The app's persistent key-value store: 32-bit ints, floats and strings under string keys.
//
// Every Set/Delete is durable before it returns: the whole store (it holds well under a hundred
// keys) is rewritten to a temporary file, synced, renamed over the old file, and the folder is
// synced. A failed write logs one line and keeps the value in memory; a damaged file is moved
// aside on open and the store starts empty (see below for a file that cannot be read). Nothing
// here throws or aborts on bad input.
//
// One running app per folder: Open takes a lock on the folder ("prefs.lock", which names the
// holder's process). A store opened while another process holds the lock reads the file but
// refuses every write (one log line says so), and InUseMessage() tells the app, which then
// stops with that message rather than run with settings it cannot keep. When "prefs.lock"
// cannot be used (a link, a FIFO or a folder at its name, or access refused), the folder
// itself carries the lock; when neither can be locked, the store reads but refuses writes.
//
// Only a fault of the content (bad bytes, not a regular file, over the size limit) counts as
// damage. A file that cannot be opened or read (access refused, an I/O error) is left exactly as
// it is: the store starts with nothing read and refuses every write, with one log line.
//
// A float stored as NaN or infinity (a hand-edited or foreign file with a valid checksum)
// reads as the caller's default, with one log line per key.
//
// Single-threaded by design: the app calls it from the main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace ecto {

class Log;

using PrefValue = std::variant<int32_t, float, std::string>;
// Ordered so the file is written in a stable order; std::less<> so string_view keys look up
// without building a std::string.
using PrefEntries = std::map<std::string, PrefValue, std::less<>>;

// "$XDG_CONFIG_HOME/ectometer", or "$HOME/.config/ectometer" when XDG_CONFIG_HOME is unset or
// empty (falling back to the password database's home when HOME is unset too). Empty when no
// home folder can be found at all; Open("") then keeps the preferences in memory only.
std::string DefaultPrefsDir();

class PrefStore {
public:
    // A file larger than this is treated as damaged, and a write that would produce one is
    // refused: it can only be a runaway caller, never real preferences.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;

    // Opens (creating if needed, mode 0700) the folder `dir`, takes its lock and reads
    // `dir + "/prefs"`. Never fails: an unusable folder or a damaged file is logged and the
    // store starts empty; a folder another process holds gives a store that refuses writes
    // (see InUseMessage).
    // `log` must outlive the store.
    static PrefStore Open(const std::string& dir, Log& log);
    // A store with no file behind it, for tests of the code that reads preferences.
    static PrefStore InMemory();

    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    ~PrefStore();
    // Two live objects writing the same file would overwrite each other's keys.
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // A missing key, or a key stored under another type, reads as `def`.
    int32_t GetInt(std::string_view key, int32_t def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;
    bool HasKey(std::string_view key) const;
    // The value stored under `key` as it is (a NaN included), or null when there is none: for
    // tools that show the store; the app reads through the typed getters above.
    const PrefValue* Stored(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    size_t KeyCount() const { return _entries.size(); }
    // The folder of the store (the run's own folder); empty for an in-memory store.
    const std::string& Folder() const { return _dir; }
    // The file behind the store; empty for an in-memory store.
    const std::string& FilePath() const { return _path; }
    // False after a write failed, until a later write succeeds: the file is behind memory.
    bool IsSaved() const { return _saved; }
    // Non-empty when this store refuses every write although no other copy holds the folder
    // (its file cannot be read, or the folder cannot be locked): why, as logged at open.
    const std::string& WriteRefusal() const { return _readOnly; }
    // Non-empty when another running copy holds the folder: what to tell the user, e.g.
    // "Ectometer is already running with the preference folder /home/me/.config/ectometer
    // (process 4242)". Every write of this store is then refused.
    const std::string& InUseMessage() const { return _inUse; }

    // The file format (documented at the top of PrefStore.cpp). ParseFile fills `out` only on
    // success; on failure `why` (when given) says what is wrong, for the log line.
    static bool ParseFile(std::string_view bytes, PrefEntries& out, std::string* why = nullptr);
    static std::string FormatFile(const PrefEntries& entries);

private:
    PrefStore() = default;

    void Put(std::string_view key, PrefValue value);
    void Save();
    void Load();
    void MoveAside(const std::string& reason);
    void TakeLock();
    void TakeFolderLock(const std::string& lockFileProblem);
    void RefuseWrites();

    struct FolderLock;  // the open lock file; released when the store goes

    PrefEntries _entries;
    std::string _dir;
    std::string _path;      // _dir + "/prefs", empty when nothing is saved
    std::string _tempPath;  // _path + ".tmp"
    Log* _log = nullptr;
    bool _saved = true;
    std::unique_ptr<FolderLock> _lock;
    std::string _inUse;
    std::string _readOnly;  // non-empty: why every write is refused (an unreadable file, no lock)
    bool _refusalLogged = false;
    mutable std::set<std::string, std::less<>> _nonFiniteLogged;  // keys already reported
};

}  // namespace ecto
