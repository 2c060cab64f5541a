#pragma once
// The screen's pixels and how the portrait reference layout (1080 x 1920 units) fits into them:
// scaled to fit the safe area (the screen less the notch, rounded corners and home bar that a
// phone reports; none on a desktop), centred in it. What lies outside the layout's viewport is
// reached only by what covers the screen (backdrops, dimmers); the controls stay inside.
//
// Pixels are the drawn pixels: on a high-DPI window or page the backend converts pointer
// positions from its logical units into these before they reach the engine.
#include "platform/core/Math.h"

namespace ecto {

class Camera;

struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    void SetSize(int widthPx, int heightPx);
    // The safe area's insets from each edge, in the screen's pixels. Insets that would leave
    // less than a tenth of the screen are ignored (a backend's bad reading must not hide the app).
    void SetSafeArea(ScreenInsets insets);
    const ScreenInsets& SafeArea() const { return _insets; }
    int Width() const { return _w; }
    int Height() const { return _h; }
    // The layout's area in screen pixels.
    float ViewportX() const { return _vx; }
    float ViewportY() const { return _vy; }
    float ViewportW() const { return _vw; }
    float ViewportH() const { return _vh; }
    float PixelsPerUnit() const { return _scale; }
    // How much larger than the viewport, about its centre, the layout must be drawn to cover the
    // whole screen (1 when it already does).
    float CoverScale() const { return _cover; }
    // The same sideways only: how much wider, about the viewport's centre, the layout must be
    // drawn to reach the screen's left and right edges.
    float CoverWidthScale() const { return _coverWidth; }
    // The safe area the layout is fitted into, in screen pixels (the insets that count).
    float SafeX() const { return _sx; }
    float SafeY() const { return _sy; }
    float SafeW() const { return _sw; }
    float SafeH() const { return _sh; }

    // Screen pixels (y down) to reference units (origin at the layout's centre, y up) and back.
    Vec2 ScreenToWorld(Vec2 px) const;
    Vec2 WorldToScreen(Vec2 world) const;

private:
    void Fit();

    int _w = 540, _h = 960;
    ScreenInsets _insets;
    float _vx = 0, _vy = 0, _vw = 540, _vh = 960, _scale = 0.5f, _cover = 1, _coverWidth = 1;
    float _sx = 0, _sy = 0, _sw = 540, _sh = 960;
};

}  // namespace ecto
