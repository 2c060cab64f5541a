#include "platform/os/UrlOpener.h"

#include "platform/config/AddressText.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace ecto {

namespace {
// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// "market://details?id=x" -> "market://"; a text without a scheme -> "".
std::string SchemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // A colon further on does not make a scheme: "/tmp/a:b" stops at the slash and gives "".
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return url.substr(0, colon) + (url.compare(colon, 3, "://") == 0 ? "://" : ":");
}

bool HasControlCharacter(const std::string& s) {
    // Without the cast, UTF-8 bytes would be negative where char is signed, and would count as
    // below 0x20.
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}
}  // namespace

bool UrlOpener::Open(const std::string& address, Log& log) {
    Reap(false);
    // A page never gets the user name and password an address may carry: the browser would
    // show them in its address bar and history, and the opener's command line is public.
    const std::string url = AddressText::WithoutUserInfo(address);
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        const std::string scheme = SchemeOf(url);
        log.Warn("Not opening " + url + ": " +
                 (scheme.empty() ? "not a URL" : "no handler for " + scheme + " on this desktop"));
        return false;
    }
    if (HasControlCharacter(url)) {
        log.Warn("Not opening a URL with control characters in it");
        return false;
    }
    if (!_showsPages) return true;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // argv is the program and the URL, nothing else: the URL stays one argument whatever it holds.
    std::string program = _program, argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log.Warn("Not opening " + url + ": cannot start " + _program + " (" + std::strerror(rc) + ")");
        return false;
    }
    _running.push_back(pid);
    return true;
}

size_t UrlOpener::Reap(bool wait) {
    std::erase_if(_running, [wait](pid_t pid) {
        int status = 0;
        pid_t r;
        // With WNOHANG, waitpid gives 0 for a child still running, which keeps its pid listed. An
        // interrupted wait is retried, since its -1 would otherwise drop a live child.
        do r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        return r != 0;  // finished, or not ours to wait for any more
    });
    return _running.size();
}

}  // namespace ecto
