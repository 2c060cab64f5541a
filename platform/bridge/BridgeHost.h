#pragma once
// What the desktop stand-ins need from the backend that shows the app: a picture of the screen,
// the clipboard and a way to make the device felt. platform/sdl implements it for the window
// and for headless runs; without a host the stand-ins only record and log.
#include <string>
#include <vector>

namespace ecto {

class BridgeHost {
public:
    virtual ~BridgeHost() = default;
    // Writes a PNG of what the screen shows now, the size of the screen, with `caption` along
    // its bottom edge (one entry per text, spread left to right), through `fd`: the file the
    // caller created for it, which stays open and the caller's. `pngPath` names it in messages
    // only; nothing is opened by name, so a link swapped in at that name is never followed.
    // False with one log line when it could not be written.
    virtual bool SaveScreenCard(int fd, const std::string& pngPath, const std::vector<std::string>& caption) = 0;
    // True when the desktop's clipboard now holds the text (headless runs have none).
    virtual bool SetClipboardText(const std::string& text) = 0;
    // A short buzz; says how it was felt ("controller", "window"), or "" when it could not be.
    virtual std::string Vibrate(int milliseconds) = 0;
};

}  // namespace ecto
