#pragma once
// Where the window goes: the first window's size and place on a display, and a remembered
// place checked against the displays there are now (a laptop without its monitor, a smaller
// screen, a display that moved). Plain geometry in desktop pixels, so tests need no display.
#include <optional>
#include <span>

namespace ecto {

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};

class WindowPlacement {
public:
    // The first window's height, as a share of the display's usable height (without panels
    // and docks); its width follows from the phone's 9:16.
    static constexpr float kFirstHeightShare = 0.85f;
    static constexpr int kMinWidth = 180, kMinHeight = 320;

    // Portrait 9:16, kFirstHeightShare of `usable`'s height (narrower when the display is
    // narrower than that), centred in it.
    static PixelBox FirstWindow(const PixelBox& usable);
    // `saved` as it can be shown on the displays present (their usable areas): unchanged when
    // it lies wholly on one of them, title bar (`top` pixels above the box) included; else on
    // the display it overlaps most (the first when it overlaps none), shrunk to fit with its
    // shape kept, and moved inside. Nothing when there is no display.
    static std::optional<PixelBox> Checked(const PixelBox& saved, std::span<const PixelBox> usable, int top = 0);
};

}  // namespace ecto
