/*
 * Fits the reference layout into the window and converts points between the two; SetSize derives
 * the scale and offsets that both conversions read.
 */
#include "platform/core/Screen.h"

#include <algorithm>

#include "platform/core/Canvas.h"

namespace ecto {

void Screen::SetSize(int widthPx, int heightPx) {
    // At least 1 pixel keeps _scale above zero, which ScreenToWorld divides by.
    _w = std::max(1, widthPx);
    _h = std::max(1, heightPx);
    _scale = std::min(_w / Canvas::kReferenceWidth, _h / Canvas::kReferenceHeight);
    _vw = Canvas::kReferenceWidth * _scale;
    _vh = Canvas::kReferenceHeight * _scale;
    _vx = (_w - _vw) / 2;
    _vy = (_h - _vh) / 2;
}

Vec2 Screen::ScreenToWorld(Vec2 px) const {
    return {(px.x - _vx - _vw / 2) / _scale, -(px.y - _vy - _vh / 2) / _scale};
}

Vec2 Screen::WorldToScreen(Vec2 w) const { return {w.x * _scale + _vx + _vw / 2, -w.y * _scale + _vy + _vh / 2}; }

}  // namespace ecto
