#pragma once
// The desktop stand-in of the helper plugin's korvane.app.helperplugin.CommonHelper.
//
// Implemented:
//   - InitHelper(objectName): remembers where reports go and sends back a CallBackTrace
//   - CreateWebView(title, url), CreateImageForDownload(title, url): the page opens in the
//     desktop's browser (http and https only; other schemes are logged and not opened)
//   - IntentShare(text): a share card, a PNG of the screen with "Ectometer" and "For
//     entertainment only" along the bottom, saved under a fresh time-stamped name in the
//     user's pictures folder (or, for a headless run, the run's own card folder) and recorded
//     as a "share_card" event with its path; the text and the card's path on the clipboard; a
//     notice on screen saying where the card went
// Missing:
//   - no in-app web view and no download: the browser does both
//   - no share sheet: the user pastes the text and attaches the card where they like
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/JavaBridge.h"

namespace ecto {

class Engine;
class SceneObject;

class CommonHelperStandIn : public JavaStandIn {
public:
    static constexpr const char* kClassName = "korvane.app.helperplugin.CommonHelper";
    static constexpr const char* kCardPrefix = "Ectometer-share";

    void Define(JavaBridge& bridge);
    // Where InitHelper said reports go ("" before it).
    const std::string& ReportsTo() const { return _reportsTo; }
    // Where cards go instead of the user's pictures folder: a headless run sets its own folder,
    // so scripted and test runs never leave files among the user's pictures. "" means nowhere
    // (no card is made); unset (the window) means the pictures folder.
    void SetCardFolder(std::string folder) { _cardFolder = std::move(folder); }
    // What goes on a card: the app says which of the frame's objects (its own buttons and
    // overlays left out) and the title (the skin's name); the date and "For entertainment only"
    // follow it. Unset: the whole frame under the title "Ectometer".
    void SetCardContent(std::function<bool(const SceneObject&)> keep, std::function<std::string()> title) {
        _cardKeeps = std::move(keep);
        _cardTitle = std::move(title);
    }
    // The card's caption as of now: title, local date, the notice.
    std::vector<std::string> CardCaption(Engine& engine) const;
    // The path of the last card written, "" before the first.
    const std::string& LastCard() const { return _lastCard; }

private:
    void OpenPage(JavaBridge& bridge, const std::string& what, const std::string& title, const std::string& url);
    void IntentShare(JavaBridge& bridge, const std::string& text);
    std::string SaveCard(JavaBridge& bridge);

    std::string _reportsTo;
    std::string _lastCard;
    std::optional<std::string> _cardFolder;
    std::function<bool(const SceneObject&)> _cardKeeps;
    std::function<std::string()> _cardTitle;
};

}  // namespace ecto
