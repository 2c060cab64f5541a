#include "platform/bridge/CommonHelperStandIn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "platform/bridge/BridgeHost.h"
#include "platform/bridge/PicturesFolder.h"
#include "platform/bridge/ShareToast.h"
#include "platform/config/AddressText.h"
#include "platform/core/Engine.h"
#include "platform/core/Translations.h"

namespace ecto {

namespace {
// A missing argument reads as an empty string, so a call with too few arguments still runs its
// handler. An object handle reads as empty too, since it carries no text.
std::string Arg(std::span<const JavaValue> args, size_t i) { return i < args.size() ? args[i].Text() : std::string(); }

// "Share card saved in ~/Pictures" over the file name: a whole path wraps badly on a phone-wide
// notice, and the home folder says nothing the user does not know.
std::string NoticeFor(Engine& engine, const std::string& card) {
    const size_t slash = card.rfind('/');
    std::string folder = slash == std::string::npos ? "." : card.substr(0, slash);
    const std::string file = slash == std::string::npos ? card : card.substr(slash + 1);
    const char* home = std::getenv("HOME");
    const std::string homeDir = home ? home : "";
    if (!homeDir.empty() && homeDir != "/" && folder.rfind(homeDir, 0) == 0 &&
        (folder.size() == homeDir.size() || folder[homeDir.size()] == '/'))
        folder.replace(0, homeDir.size(), "~");
    return TrFill(TrFill(Tr(engine, "Share card saved in {folder}\n{file}"), "folder", folder), "file", file);
}
}  // namespace

void CommonHelperStandIn::Define(JavaBridge& bridge) {
    bridge.DefineStatic(kClassName, "InitHelper", [this, &bridge](std::span<const JavaValue> args) {
        _reportsTo = Arg(args, 0);
        // This reply is queued, so it reaches the scene object after InitHelper has returned.
        bridge.SendMessage(_reportsTo, "CallBackTrace", "CommonHelper ready (desktop)");
        return JavaValue{};
    });
    bridge.DefineStatic(kClassName, "CreateWebView", [this, &bridge](std::span<const JavaValue> args) {
        OpenPage(bridge, "Web view", Arg(args, 0), Arg(args, 1));
        return JavaValue{};
    });
    bridge.DefineStatic(kClassName, "CreateImageForDownload", [this, &bridge](std::span<const JavaValue> args) {
        OpenPage(bridge, "Image download", Arg(args, 0), Arg(args, 1));
        return JavaValue{};
    });
    bridge.DefineStatic(kClassName, "IntentShare", [this, &bridge](std::span<const JavaValue> args) {
        IntentShare(bridge, Arg(args, 0));
        return JavaValue{};
    });
}

void CommonHelperStandIn::OpenPage(JavaBridge& bridge, const std::string& what, const std::string& title,
                                   const std::string& address) {
    Engine& engine = bridge.GetEngine();
    // The page, the record and the log all get the address without user information.
    const std::string url = AddressText::WithoutUserInfo(address);
    // The opener refuses, and logs, anything but http and https.
    const bool opened = bridge.Opener().Open(url, engine.GetLog());
    engine.Recorder().Record(JsonLine().Str("type", "url").Str("url", url).Bool("opened", opened).Done());
    if (opened) engine.GetLog().Write(what + " \"" + title + "\" opened in the browser: " + url);
}

std::vector<std::string> CommonHelperStandIn::CardCaption(Engine& engine) const {
    std::string title = _cardTitle ? _cardTitle() : std::string();
    if (title.empty()) title = "Ectometer";
    // The day on the user's own clock, written the same in every language.
    const auto local = static_cast<std::time_t>(std::floor(engine.GetClock().LocalSeconds()));
    std::tm day{};
    gmtime_r(&local, &day);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &day);
    return {title, date, Tr(engine, "For entertainment only")};
}

std::string CommonHelperStandIn::SaveCard(JavaBridge& bridge) {
    Engine& engine = bridge.GetEngine();
    BridgeHost* host = bridge.Host();
    if (!host) {
        engine.GetLog().Warn("Share card not made: no screen to take it from");
        return {};
    }
    const std::string folder = _cardFolder ? *_cardFolder : PicturesFolder::Find();
    if (folder.empty()) {
        engine.GetLog().Warn(
            _cardFolder ? "Share card not made: this run has no folder of its own"
                        : "Share card not made: no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)");
        return {};
    }
    std::string error;
    const auto utc = static_cast<int64_t>(std::floor(engine.GetClock().UtcSeconds()));
    int fd = -1;
    // The run's own folder lies inside the private preference folder: as private as that.
    std::string path = PicturesFolder::ReserveFile(folder, kCardPrefix, utc, &fd, &error, _cardFolder ? 0700 : 0755);
    if (path.empty()) {
        engine.GetLog().Warn("Share card not made: " + error);
        return {};
    }
    // Written through the descriptor that reserved the name: nothing swapped in at the path
    // in between is ever opened.
    const bool saved = host->SaveScreenCard(fd, path, {_cardKeeps, CardCaption(engine)});
    ::close(fd);
    if (!saved) {
        std::remove(path.c_str());  // the empty file reserved for it
        return {};
    }
    return path;
}

void CommonHelperStandIn::IntentShare(JavaBridge& bridge, const std::string& text) {
    Engine& engine = bridge.GetEngine();
    const std::string card = SaveCard(bridge);
    if (!card.empty()) {
        _lastCard = card;
        engine.GetLog().Write("Share card saved to " + card);
        engine.Recorder().Record(JsonLine().Str("type", "share_card").Str("path", card).Done());
    }
    const std::string clip = card.empty() ? text : text + "\n" + card;
    const bool copied = bridge.Host() && bridge.Host()->SetClipboardText(clip);
    engine.Recorder().Record(JsonLine().Str("type", "clipboard").Str("text", clip).Bool("desktop", copied).Done());

    std::string notice = card.empty() ? Tr(engine, "The share card could not be saved.") : NoticeFor(engine, card);
    if (copied)
        notice += "\n" + (card.empty() ? Tr(engine, "The share text is on the clipboard.")
                                       : Tr(engine, "The text and the path are on the clipboard."));
    ShareToast::Show(engine, notice);
}

}  // namespace ecto
