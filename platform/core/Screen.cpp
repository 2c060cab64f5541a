/*
 * Both setters store their input and rerun Fit, which derives the safe rectangle, scale, viewport
 * and cover factors together. The two conversions read only those results and undo each other,
 * flipping y because pixels count downwards.
 */
#include "platform/core/Screen.h"

#include <algorithm>

#include "platform/core/Canvas.h"

namespace ecto {

void Screen::SetSize(int widthPx, int heightPx) {
    _w = std::max(1, widthPx);
    _h = std::max(1, heightPx);
    Fit();
}

void Screen::SetSafeArea(ScreenInsets insets) {
    auto clean = [](float v) { return v > 0 ? v : 0.0f; };  // NaN and negatives: none
    _insets = {clean(insets.left), clean(insets.top), clean(insets.right), clean(insets.bottom)};
    Fit();
}

void Screen::Fit() {
    const float w = static_cast<float>(_w), h = static_cast<float>(_h);
    ScreenInsets in = _insets;
    // Each axis is judged alone: on a width of 1000, insets of 500 and 450 leave 50, under 100, so
    // both count as 0 while top and bottom still apply.
    if (w - in.left - in.right < 0.1f * w) in.left = in.right = 0;
    if (h - in.top - in.bottom < 0.1f * h) in.top = in.bottom = 0;
    const float safeW = w - in.left - in.right, safeH = h - in.top - in.bottom;
    _sx = in.left;
    _sy = in.top;
    _sw = safeW;
    _sh = safeH;
    _scale = std::min(safeW / Canvas::kReferenceWidth, safeH / Canvas::kReferenceHeight);
    _vw = Canvas::kReferenceWidth * _scale;
    _vh = Canvas::kReferenceHeight * _scale;
    _vx = in.left + (safeW - _vw) / 2;
    _vy = in.top + (safeH - _vh) / 2;
    // Scaled about the viewport's centre, the layout reaches the farthest screen edge.
    const float cx = _vx + _vw / 2, cy = _vy + _vh / 2;
    // On 1200 x 1920 without insets the scale is 1 and the viewport 1080 wide, so this gives 600 /
    // 540, about 1.11.
    _coverWidth = std::max(1.0f, std::max(cx, w - cx) / (_vw / 2));
    _cover = std::max({_coverWidth, std::max(cy, h - cy) / (_vh / 2)});
}

Vec2 Screen::ScreenToWorld(Vec2 px) const {
    return {(px.x - _vx - _vw / 2) / _scale, -(px.y - _vy - _vh / 2) / _scale};
}

Vec2 Screen::WorldToScreen(Vec2 w) const { return {w.x * _scale + _vx + _vw / 2, -w.y * _scale + _vy + _vh / 2}; }

}  // namespace ecto
