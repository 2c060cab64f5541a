/*
 * Picks the folder for saved pictures and claims a new file in it. Find gathers the environment
 * and the file's text and leaves the decision to FindFor, which works from its arguments alone.
 * ReserveFile creates the file instead of suggesting a name, so checking that a name is free and
 * taking it are one step.
 */
#include "platform/bridge/PicturesFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ecto {

namespace {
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
        // 17 is the length of the compared text, so the value starts right after it. A line
        // commented out with # fails this test.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0) continue;
        std::string value = line.substr(start + 17);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // 5 is the length of $HOME. Something like $HOMEPAGE/x is not expanded and, lacking a
        // leading slash, is dropped below.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = std::string(home) + value.substr(5);
        }
        if (!value.empty() && value.front() == '/') found = value;  // the last line wins
    }
    return found;
}

// For example, 0 gives 19700101-000000.
std::string UtcStamp(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}
}  // namespace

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
    if (!configHome.empty()) {
        std::ifstream in(configHome + "/user-dirs.dirs");
        // The file is a few lines; a larger one is not what it claims to be.
        char buf[16384];
        // A missing file leaves the count at 0, so the text is empty and FindFor moves on to the
        // home folder. Reaching the end early is fine: the count still tells how much was read.
        in.read(buf, sizeof buf);
        userDirs.assign(buf, static_cast<size_t>(in.gcount()));
    }
    return FindFor(Env("XDG_PICTURES_DIR"), userDirs, home);
}

std::string PicturesFolder::ReserveFile(const std::string& folder, std::string_view prefix, int64_t utcSeconds, int* fd,
                                        std::string* error) {
    *fd = -1;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create the folder " + folder + " (" + ec.message() + ")";
        return {};
    }
    const std::string stem = folder + "/" + std::string(prefix) + "-" + UtcStamp(utcSeconds);
    constexpr int kMaxTries = 1000;
    for (int n = 1; n <= kMaxTries; ++n) {
        std::string path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        // O_EXCL makes the kernel check and create in one step. When two runs share a second, the
        // later one gets EEXIST and goes on to "-2".
        const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (opened >= 0) {
            *fd = opened;
            return path;
        }
        // Other errors, such as a missing permission, end the search, since another number would
        // not help.
        if (errno != EEXIST) {
            if (error) *error = "cannot create " + path + " (" + std::strerror(errno) + ")";
            return {};
        }
    }
    if (error) *error = "every name for " + stem + ".png is taken";
    return {};
}

}  // namespace ecto
