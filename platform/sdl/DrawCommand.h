#pragma once
// One SDL copy call of a frame, fully resolved: which texture, where in output pixels, turned
// how far about which point, with which colour, opacity and blending. A frame is a list of
// them plus its FrameSetup, so two frames can be compared exactly: equal lists put the same
// pixels on the screen. No SDL header here, so the Renderer's header stays free of it.
#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

namespace ecto {

// A rectangle of output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    int64_t Area() const { return Empty() ? 0 : int64_t{w} * h; }
    bool Meets(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersection(const PixelRect& o) const;
};

struct DrawCommand {
    enum class Blend : uint8_t { None, Alpha, Add };
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;  // destination rectangle, output pixels (y down)
    float angle = 0;                   // clockwise degrees about (cx, cy), relative to (x, y)
    float cx = 0, cy = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Blend blend = Blend::Alpha;
    bool turned = false;  // drawn through the rotating copy (angle or mirror)
    bool mirrored = false;
    // What it is clipped to: the layout's viewport; the safe area (a canvas that fits it); the
    // viewport widened to the output's left and right edges (covers the width); the output.
    enum class Clip : uint8_t { Layout, SafeArea, Width, Screen };
    Clip clip = Clip::Layout;

    bool operator==(const DrawCommand&) const = default;
    // Output pixels it may touch, for judging how much of the screen a run of commands covers.
    float Area() const { return w * h; }
    // Every pixel the command can change, with a pixel to spare for filtering, whichever way
    // it is turned.
    PixelRect Bounds() const;
    void Issue(SDL_Renderer* sdl) const;
};

// What a frame draws beneath its commands, and the versions of the pictures they name: a
// reloaded picture may come back at the address of the one it replaced.
struct FrameSetup {
    int width = 0, height = 0;                       // output pixels
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;  // the layout's viewport
    int safeX = 0, safeY = 0, safeW = 0, safeH = 0;  // the screen's safe area
    uint8_t bgR = 0, bgG = 0, bgB = 0;               // the camera's background, edge to edge
    uint64_t pictures = 0;                           // picture generation of the texture caches

    bool operator==(const FrameSetup&) const = default;
    // The background over the whole output; leaves the clip on the viewport.
    void Issue(SDL_Renderer* sdl) const;
};

// Issues commands with the clip each needs (DrawCommand::Clip), all within `area` when one is given (a redrawn
// rectangle). The clip is set only when it changes.
class CommandClip {
public:
    CommandClip(SDL_Renderer* sdl, const FrameSetup& setup, const PixelRect* area = nullptr);
    void Issue(const DrawCommand& c);

private:
    SDL_Renderer* _sdl;
    PixelRect _rects[4];  // by DrawCommand::Clip
    int _current = -1;    // the clip set, -1 before the first
};

}  // namespace ecto
