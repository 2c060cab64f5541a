#include "platform/web/WebBridgeHost.h"

#include "platform/bridge/JavaBridge.h"
#include "platform/sdl/SdlBridgeHost.h"
#include "platform/web/WebPage.h"

namespace ecto {

WebBridgeHost::WebBridgeHost(Engine& engine, Window& window)
    : _bridge(JavaBridge::Of(engine)), _sdl(SdlBridgeHost::ForWindow(engine, window)) {
    _bridge.SetHost(this);  // in place of the SDL host, which draws for it
}

WebBridgeHost::~WebBridgeHost() {
    if (_bridge.Host() == this) _bridge.SetHost(nullptr);
}

bool WebBridgeHost::SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) {
    _card.clear();
    if (!_sdl->SaveScreenCard(fd, pngPath, content)) return false;
    _card = pngPath;
    return true;
}

bool WebBridgeHost::SetClipboardText(const std::string& text) {
    // The desktop's clipboard text is the share text, then a line with the card's path.
    std::string shared = text;
    const std::string suffix = "\n" + _card;
    if (!_card.empty() && shared.size() >= suffix.size() &&
        shared.compare(shared.size() - suffix.size(), suffix.size(), suffix) == 0)
        shared.erase(shared.size() - suffix.size());
    WebPage::Share(shared, _card);
    _card.clear();
    return true;
}

std::string WebBridgeHost::Vibrate(int milliseconds) { return WebPage::Vibrate(milliseconds) ? "browser" : ""; }

}  // namespace ecto
