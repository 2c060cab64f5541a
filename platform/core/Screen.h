#pragma once
// The window's pixels and how the portrait reference layout (1080 x 1920 units) fits into them:
// scaled to fit, centred, with letterbox bars on the long sides.
#include "platform/core/Math.h"

namespace ecto {

class Camera;

class Screen {
public:
    void SetSize(int widthPx, int heightPx);
    int Width() const { return _w; }
    int Height() const { return _h; }
    // The letterboxed area in window pixels.
    float ViewportX() const { return _vx; }
    float ViewportY() const { return _vy; }
    float ViewportW() const { return _vw; }
    float ViewportH() const { return _vh; }
    float PixelsPerUnit() const { return _scale; }

    // Window pixels (y down) to reference units (origin at the centre, y up) and back.
    Vec2 ScreenToWorld(Vec2 px) const;
    Vec2 WorldToScreen(Vec2 world) const;

private:
    int _w = 540, _h = 960;
    float _vx = 0, _vy = 0, _vw = 540, _vh = 960, _scale = 0.5f;
};

}  // namespace ecto
