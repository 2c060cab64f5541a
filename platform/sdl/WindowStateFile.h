#pragma once
// The window's size, place and fullscreen state between runs, in a small text file of its
// own: "$XDG_STATE_HOME/ectometer/window" (default ~/.local/state/ectometer/window).
//
// Not in the preference store: that holds the app's own settings (skin, sound switches), goes
// wherever --prefs-dir points and belongs to one running copy, while where a window sits is a
// fact about this desktop and its displays, which the XDG base directories file under state
// (kept between starts, not worth a backup, fine to delete). A missing or damaged file reads as
// nothing, and the first window's placement applies.
//
//   # Ectometer's window; written when it moves, resizes or switches fullscreen
//   x = 413
//   y = 57
//   width = 367
//   height = 653
//   fullscreen = 0
#include <optional>
#include <string>

#include "platform/sdl/WindowPlacement.h"

namespace ecto {

struct WindowState {
    PixelBox box;  // windowed: the frame's top-left corner, the inside's size (kept while fullscreen)
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

class WindowStateFile {
public:
    // The file's path from the environment, or "" when neither XDG_STATE_HOME nor HOME is set.
    static std::string DefaultPath();

    static std::optional<WindowState> Load(const std::string& path);
    // Durable: a temporary file beside it, flushed, then renamed over the old one; the folder
    // is made (0700) when missing. An error text, or "" on success.
    static std::string Save(const std::string& path, const WindowState& state);
    static std::optional<WindowState> Parse(const std::string& text);
    static std::string Format(const WindowState& state);
};

}  // namespace ecto
