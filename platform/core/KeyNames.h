#pragma once
// The names keys go by in the app (Engine::onKey): "Enter", "Escape", "Space", "Tab",
// "Shift+Tab", "Backspace", "F1".."F12", "A".."Z", "0".."9", else SDL's own name. The window
// backend names real key presses so; scripts may write any of SDL's names for a key in any case
// ("return", "ESC", "space", "shift+tab"), and KeyNames::App turns them into the app's.
#include <string>
#include <string_view>

namespace ecto {

class KeyNames {
public:
    // The app's name for `name`, matched without regard to case; a name it does not know is
    // handed on as written.
    static std::string App(std::string_view name);
};

}  // namespace ecto
