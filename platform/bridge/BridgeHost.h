#pragma once
// What the desktop stand-ins need from the backend that shows the app: a picture of the screen,
// the clipboard and a way to make the device felt. platform/sdl implements it for the window
// and for headless runs; without a host the stand-ins only record and log.
#include <functional>
#include <string>
#include <vector>

namespace ecto {

class SceneObject;

// What a share card shows: the objects of the frame it keeps (all when empty), and its caption,
// the first entry the title line, the rest on the line below it.
struct CardContent {
    std::function<bool(const SceneObject&)> keep;
    std::vector<std::string> caption;
};

class BridgeHost {
public:
    virtual ~BridgeHost() = default;
    // Writes a share card through `fd` (the file the caller created for it, which stays open and
    // the caller's): a 1080 x 1920 PNG, whatever the screen's size, of the frame the user saw
    // last, only what `content.keep` keeps of it, with a caption band along the bottom.
    // `pngPath` names it in messages only; nothing is opened by name, so a link swapped in at
    // that name is never followed. False with one log line when it could not be written.
    virtual bool SaveScreenCard(int fd, const std::string& pngPath, const CardContent& content) = 0;
    // True when the desktop's clipboard now holds the text (headless runs have none).
    virtual bool SetClipboardText(const std::string& text) = 0;
    // A short buzz; says how it was felt ("controller", "window"), or "" when it could not be.
    virtual std::string Vibrate(int milliseconds) = 0;
};

}  // namespace ecto
