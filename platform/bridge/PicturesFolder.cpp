/*
 * Chooses the user's pictures folder and reserves a fresh file in it. Find gathers the environment
 * and the text of user-dirs.dirs, and FindFor decides from those values alone, without touching
 * the disk. ReserveFile then creates the folder and an empty file, and hands back both the path
 * and an open descriptor, which the caller has to close.
 */
#include "platform/bridge/PicturesFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

namespace ecto {

namespace {
// Unset and empty variables both read as "".
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" -> "<home>/Pictures"; only "$HOME/..." and absolute
// paths count, as the file's own rules say.
std::string FromUserDirs(std::string_view text, std::string_view home) {
    std::string found;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        // 17 is the length of "XDG_PICTURES_DIR=". A line commented out with # does not match, as
        // the name must be the first thing after the indent.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0) continue;
        std::string value = line.substr(start + 17);
        // Trailing blanks go first, otherwise the closing quote would not be the last character
        // and the quotes would stay on.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The name must end after $HOME: with home "/h", "$HOME/Art" becomes "/h/Art", while
        // "$HOMES/Art" keeps its dollar sign and fails the absolute path test below.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = std::string(home) + value.substr(5);
        }
        if (!value.empty() && value.front() == '/') found = value;  // the last line wins
    }
    return found;
}

// The file's text, or "" when it is not a regular file we can read. Opened without blocking: a
// named pipe (or a device) at the name must not freeze the app at the share button.
std::string ReadUserDirs(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The file is a few lines; a larger one is not what it claims to be.
        char buf[16384];
        size_t have = 0;
        // A read may return less than asked, so it repeats until the end, an error or a full
        // buffer. Text beyond 16384 bytes is left out; the file is not refused for it.
        while (have < sizeof buf) {
            const ssize_t got = ::read(fd, buf + have, sizeof buf - have);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            have += static_cast<size_t>(got);
        }
        text.assign(buf, have);
    }
    ::close(fd);
    return text;
}

// Creates `folder` and any missing parent with `mode` (whatever the umask); folders already
// there keep theirs. 0 or an errno value.
int MakeFolders(const std::string& folder, mode_t mode) {
    // Starts at 1 to pass over a leading slash. "/a/b" is cut at 2 and 4, giving "/a" and then
    // "/a/b", parents first.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (::mkdir(part.c_str(), mode) == 0) {
            ::chmod(part.c_str(), mode);
            continue;
        }
        // Kept before stat can overwrite errno. Whatever mkdir's error was, an existing folder, or
        // a link to one, is good enough; EEXIST on something else is reported as ENOTDIR.
        const int err = errno;
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return err == EEXIST ? ENOTDIR : err;
    }
    return 0;
}

// Gives fixed-width UTC text, so names sort by time: 0 becomes "19700101-000000".
std::string UtcStamp(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

// Order of choice: the variable if absolute, then the file's entry, then Pictures under home. With
// no home either, the result is empty and the caller has no folder.
std::string PicturesFolder::FindFor(std::string_view xdgPicturesDir, std::string_view userDirsText,
                                    std::string_view home) {
    if (!xdgPicturesDir.empty() && xdgPicturesDir.front() == '/') return std::string(xdgPicturesDir);
    std::string fromFile = FromUserDirs(userDirsText, home);
    if (!fromFile.empty()) return fromFile;
    if (home.empty()) return {};
    return std::string(home) + "/Pictures";
}

std::string PicturesFolder::Find() {
    const std::string home = Env("HOME");
    std::string configHome = Env("XDG_CONFIG_HOME");
    if (configHome.empty() && !home.empty()) configHome = home + "/.config";
    std::string userDirs;
    if (!configHome.empty()) userDirs = ReadUserDirs(configHome + "/user-dirs.dirs");
    return FindFor(Env("XDG_PICTURES_DIR"), userDirs, home);
}

// On success the path is non-empty and *fd is open; on failure the path is empty and *fd is -1.
// `error` may be null, `fd` may not.
std::string PicturesFolder::ReserveFile(const std::string& folder, std::string_view prefix, int64_t utcSeconds, int* fd,
                                        std::string* error, unsigned folderMode) {
    *fd = -1;
    if (const int err = MakeFolders(folder, static_cast<mode_t>(folderMode)); err != 0) {
        if (error) *error = "cannot create the folder " + folder + " (" + std::strerror(err) + ")";
        return {};
    }
    const std::string stem = folder + "/" + std::string(prefix) + "-" + UtcStamp(utcSeconds);
    constexpr int kMaxTries = 1000;
    // The first try has no number, the next ones end in "-2", "-3" and so on up to "-1000".
    for (int n = 1; n <= kMaxTries; ++n) {
        std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        // O_EXCL makes the test for a free name and the creation one step, so two runs in the same
        // second cannot get the same file.
        const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (opened >= 0) {
            *fd = opened;
            return path;
        }
        // Only a taken name is worth another number; other errors, such as a folder without write
        // permission, end the search.
        if (errno != EEXIST) {
            if (error) *error = "cannot create " + path + " (" + std::strerror(errno) + ")";
            return {};
        }
    }
    if (error) *error = "every name for " + stem + ".png is taken";
    return {};
}

}  // namespace ecto
