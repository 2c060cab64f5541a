// The parts of UrlOpener that do not depend on how a page is shown, compiled by every backend
// (the desktop's platform/os/UrlOpener.cpp and the browser's platform/web/UrlOpener.cpp each
// define the rest).
#include <cctype>

#include "platform/os/UrlOpener.h"

namespace ecto {

std::string UrlOpener::StorePage(const std::string& appId) {
    // Percent-encoded, so whatever the id holds stays the value of `id`.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "https://play.google.com/store/apps/details?id=";
    for (const char c : appId) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            url += c;
        } else {
            url += '%';
            url += kHex[u >> 4];
            url += kHex[u & 0xf];
        }
    }
    return url;
}

UrlOpener& DesktopOpener() {
    // One opener for the process, so every launch is reaped by the next one.
    static UrlOpener opener;
    return opener;
}

bool OpenUrl(const std::string& url, Log& log) { return DesktopOpener().Open(url, log); }

}  // namespace ecto
