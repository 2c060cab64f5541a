/*
 * Works out window rectangles by arithmetic alone, holding no state between calls. FirstWindow
 * derives a portrait box from one display's usable area. Checked returns a remembered box
 * untouched if it fits whole, and otherwise picks a display and refits the box there, taking
 * FirstWindow's size when the remembered one is under the minimum.
 */
#include "platform/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace ecto {

namespace {

long long Overlap(const PixelBox& a, const PixelBox& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const PixelBox& box, const PixelBox& area) {
    return box.x >= area.x && box.y >= area.y && box.x + box.w <= area.x + area.w && box.y + box.h <= area.y + area.h;
}

}  // namespace

PixelBox WindowPlacement::FirstWindow(const PixelBox& usable) {
    // A usable height of 768 gives 768 * 0.85 = 653 rounded, and a width of 653 * 9 / 16 = 367.
    int h = static_cast<int>(std::lround(usable.h * kFirstHeightShare));
    int w = static_cast<int>(std::lround(h * 9.0 / 16.0));
    if (w > usable.w) {  // a display narrower than the phone's shape (a rotated monitor)
        w = static_cast<int>(std::lround(usable.w * kFirstHeightShare));
        h = static_cast<int>(std::lround(w * 16.0 / 9.0));
    }
    w = std::max(w, std::min(kMinWidth, usable.w));
    h = std::max(h, std::min(kMinHeight, usable.h));
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

std::optional<PixelBox> WindowPlacement::Checked(const PixelBox& saved, std::span<const PixelBox> usable, int top) {
    if (usable.empty()) return std::nullopt;
    top = std::max(top, 0);
    const PixelBox framed{saved.x, saved.y - top, saved.w, saved.h + top};
    if (saved.w >= kMinWidth && saved.h >= kMinHeight)
        for (const PixelBox& area : usable)
            if (Inside(framed, area)) return saved;
    const PixelBox* best = &usable[0];
    // Starting below zero lets the first display win even with no overlap, and the strict
    // comparison keeps the earlier display on a tie.
    long long most = -1;
    for (const PixelBox& area : usable)
        if (const long long o = Overlap(framed, area); o > most) {
            most = o;
            best = &area;
        }
    const PixelBox& area = *best;
    // Too big for that display: shrunk with its shape kept; too small (a damaged file): the
    // first window's size.
    PixelBox box = saved;
    if (box.w < kMinWidth || box.h < kMinHeight) {
        const PixelBox first = FirstWindow(area);
        box.w = first.w;
        box.h = first.h;
    }
    const int roomH = std::max(area.h - top, 1);
    // One factor for both sides keeps the shape: 800 x 1600 with 1000 pixels of room in height
    // shrinks by 0.625 to 500 x 1000.
    const double shrink = std::min({1.0, static_cast<double>(area.w) / box.w, static_cast<double>(roomH) / box.h});
    box.w = std::max(1, static_cast<int>(std::floor(box.w * shrink)));
    box.h = std::max(1, static_cast<int>(std::floor(box.h * shrink)));
    box.x = std::clamp(box.x, area.x, area.x + area.w - box.w);
    // The upper bound is raised to the lower one if needed, because std::clamp requires them in
    // order; the title bar then stays on the display.
    box.y = std::clamp(box.y, area.y + top, std::max(area.y + top, area.y + area.h - box.h));
    return box;
}

}  // namespace ecto
