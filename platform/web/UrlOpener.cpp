// The browser's UrlOpener (declared in platform/os/UrlOpener.h): web pages open in a new tab,
// and the store's "market://details?id=APP" opens the store's web page (StorePage) for the same
// app. Nothing is started, so there is nothing to reap; "the desktop opener" is the page's.
#include "platform/os/UrlOpener.h"

#include <cctype>
#include <cstring>

#include "platform/config/AddressText.h"
#include "platform/core/Log.h"
#include "platform/web/WebPage.h"

namespace ecto {

namespace {
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// "market://details?id=APP" -> APP; "" for anything else.
std::string MarketAppId(const std::string& url) {
    static constexpr const char* kMarket = "market://details?id=";
    return StartsWithNoCase(url, kMarket) ? url.substr(std::strlen(kMarket)) : std::string();
}
}  // namespace

bool UrlOpener::Open(const std::string& address, Log& log) {
    // A page never gets the user name and password an address may carry (the tab's address bar
    // and history would show them), and no log line shows them either.
    const std::string url = AddressText::WithoutUserInfo(address);
    std::string page = url;
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        const std::string app = MarketAppId(url);
        page = app.empty() ? std::string() : StorePage(app);
        if (page.empty()) {
            log.Warn("Not opening " + url + ": no handler for it in the browser");
            return false;
        }
    }
    for (char c : page)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            log.Warn("Not opening a URL with control characters in it");
            return false;
        }
    if (!_showsPages) return true;
    if (!WebPage::OpenTab(page)) {
        log.Warn("The browser did not open a tab for " + page);
        return false;
    }
    return true;
}

size_t UrlOpener::Reap(bool) { return 0; }

}  // namespace ecto
