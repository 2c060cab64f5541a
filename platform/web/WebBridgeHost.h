#pragma once
// The browser's side of the Java bridge's stand-ins (BridgeHost). The share card is drawn by
// the SDL window's host (the same card as on the desktop); what the desktop puts on the
// clipboard goes to the browser's share sheet instead, with the card as a PNG file, and a buzz
// is the browser's vibration.
//
// Implemented:
//   - SaveScreenCard through SdlBridgeHost, remembered for the share that follows it
//   - SetClipboardText: the text (without the card's path, which means nothing in a browser)
//     and the card to WebPage::Share
//   - Vibrate through navigator.vibrate ("browser"), "" where the browser has none
// Missing:
//   - the share sheet's outcome is not reported back (browsers only say "done" or "cancelled")
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/BridgeHost.h"

namespace ecto {

class Engine;
class JavaBridge;
class SdlBridgeHost;
class Window;

class WebBridgeHost : public BridgeHost {
public:
    WebBridgeHost(Engine& engine, Window& window);
    ~WebBridgeHost() override;
    WebBridgeHost(const WebBridgeHost&) = delete;
    WebBridgeHost& operator=(const WebBridgeHost&) = delete;

    bool SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) override;
    bool SetClipboardText(const std::string& text) override;
    std::string Vibrate(int milliseconds) override;

private:
    JavaBridge& _bridge;
    std::unique_ptr<SdlBridgeHost> _sdl;
    std::string _card;  // the card saved for the share under way
};

}  // namespace ecto
