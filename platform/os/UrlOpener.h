#pragma once
// Opens web pages in the desktop's browser. An http or https URL is handed to the desktop's
// opener program (xdg-open) as one argument, started directly with posix_spawnp and never
// through a shell, so no character of the URL can run a command. Other schemes (the store's
// "market://...") have no handler on a desktop: they are logged and not opened; StorePage gives
// the address of the store's web page for an app instead.
//
// Implemented:
//   - http:// and https:// (any letter case) to the opener program, which is settable, always
//     without the user information ("name:password@") the address may carry
//   - the opener's standard output joined to standard error, so it cannot mix into the app's
//     own output (the automation driver answers on standard output)
//   - finished openers reaped on the next call, or on demand
//   - shown or not: a run without a screen (headless) checks and accepts pages as usual but starts
//     no browser, so scripted runs behave like the window and never open pages on the desktop
// Missing:
//   - no check that a browser actually showed the page: "launched" means the opener started
//   - no other desktop openers (open on macOS, start on Windows) yet
#include <string>
#include <vector>

#include <sys/types.h>

namespace ecto {

class Log;

class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the opener for an http(s) URL; false, with one log line, when the URL has another
    // scheme or the opener could not be started. Not showing pages, an acceptable URL is taken
    // as opened without starting anything.
    bool Open(const std::string& url, Log& log);
    // Collects openers that have finished; with wait, blocks until every one has. Returns how
    // many are still running.
    size_t Reap(bool wait);

    void SetProgram(std::string program) { _program = std::move(program); }
    const std::string& Program() const { return _program; }
    void SetShowsPages(bool shows) { _showsPages = shows; }
    bool ShowsPages() const { return _showsPages; }

    // The store's web page of the app with this id (the phone's store app takes
    // "market://details?id=" + id, which a desktop cannot open). The id is percent-encoded, so
    // whatever it holds stays the value of `id`.
    static std::string StorePage(const std::string& appId);

private:
    std::string _program;
    std::vector<pid_t> _running;
    bool _showsPages = true;
};

// The process's one desktop opener (xdg-open), and opening a URL with it.
UrlOpener& DesktopOpener();
bool OpenUrl(const std::string& url, Log& log);

}  // namespace ecto
