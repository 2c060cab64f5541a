/*
 * Turns the window's state into short "key = value" text and back, and keeps that text on disk.
 * Load reads a bounded amount and leaves every judgement to Parse, which gives a complete state or
 * nothing. Save formats the state, makes the folder, and replaces the old file in one step.
 * Failures come back as an empty optional when reading and as a text when writing.
 */
#include "platform/sdl/WindowStateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ecto {

namespace {

constexpr size_t kMaxFileBytes = 4096;  // a few lines; anything bigger is not this file

// Carriage returns are trimmed too, so a file with CRLF line ends still parses.
std::string Trim(std::string s) {
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::optional<int> Int(const std::string& v) {
    int out = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value has to be a number: "12px" stops at the "p" and is refused rather than read
    // as 12.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    // Desktop coordinates beyond this are no display's.
    if (out < -100000 || out > 100000) return std::nullopt;
    return out;
}

// Makes `dir` and its parents (0700 for the ones it makes).
bool MakeFolders(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = dir.find_last_of('/');
    // Parents come first, as mkdir makes one level only. For "/a/b" this recurses into "/a", whose
    // only slash is at position 0, which ends the recursion.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string WindowStateFile::DefaultPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; a relative one is ignored.
    if (state && state[0] == '/') return std::string(state) + "/ectometer/window";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/ectometer/window";
    return {};
}

std::optional<WindowState> WindowStateFile::Parse(const std::string& text) {
    if (text.size() > kMaxFileBytes) return std::nullopt;
    std::optional<int> x, y, w, h, full;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string key = Trim(line.substr(0, eq));
        std::optional<int>* slot = key == "x"            ? &x
                                   : key == "y"          ? &y
                                   : key == "width"      ? &w
                                   : key == "height"     ? &h
                                   : key == "fullscreen" ? &full
                                                         : nullptr;
        if (!slot) continue;  // a later version's line: left alone
        *slot = Int(Trim(line.substr(eq + 1)));
        // A known key with a bad value voids the whole file, so a half-read box is never returned.
        if (!*slot) return std::nullopt;
    }
    // The four box values are required; a missing fullscreen line means windowed.
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return WindowState{{*x, *y, *w, *h}, full.value_or(0) == 1};
}

std::string WindowStateFile::Format(const WindowState& s) {
    return "# Ectometer's window; written when it moves, resizes or switches fullscreen\n"
           "x = " +
           std::to_string(s.box.x) + "\ny = " + std::to_string(s.box.y) + "\nwidth = " + std::to_string(s.box.w) +
           "\nheight = " + std::to_string(s.box.h) + "\nfullscreen = " + (s.fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowState> WindowStateFile::Load(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte beyond the limit is enough to tell: a larger file yields 4097 bytes, which Parse
    // refuses, without being read whole.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text);
}

std::string WindowStateFile::Save(const std::string& path, const WindowState& state) {
    if (path.empty()) return "no folder for it (neither XDG_STATE_HOME nor HOME is set)";
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (!MakeFolders(dir)) return dir + ": " + std::strerror(errno);
    // Being in the same folder keeps the rename within one file system, where it replaces the old
    // file atomically.
    const std::string temp = path + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return temp + ": " + std::strerror(errno);
    const std::string text = Format(state);
    // The data is flushed before the rename, so that the new name does not end up pointing at
    // unwritten contents after a crash.
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    const int err = errno;
    close(fd);
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        // After a failed write the rename is not attempted and the saved error applies; otherwise
        // errno is the rename's. It is taken before unlink can change it.
        const int why = written ? errno : err;
        unlink(temp.c_str());
        return path + ": " + std::strerror(why);
    }
    // Flushing the folder makes the rename itself durable. Its result is ignored, since the new
    // file is already in place.
    if (const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        fsync(d);
        close(d);
    }
    return {};
}

}  // namespace ecto
