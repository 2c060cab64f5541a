#pragma once
// Draws one frame of the engine onto an SDL_Renderer: the window's, or a software renderer
// over a surface for headless screenshots, through exactly the same code. It draws the
// engine's DrawList in order and never walks the scene itself.
//
// Implemented:
//   - letterboxing: black outside the viewport, the main camera's background inside, every
//     item clipped to the viewport
//   - sprites and UI images with colour and opacity (texture colour and alpha mod), the item's
//     matrix taken apart into position, rotation about the pivot, scale and mirroring
//   - additive blending (glows) and alpha blending; plain colour rectangles (Fill items)
//   - preserveAspect on UI images
//   - text at the pixel size it appears on screen (TextCache), aligned in its rectangle and
//     centred vertically, wrapped at the rectangle's width
//   - an overlay panel of text lines drawn on top (the window's key help)
//   - reading the drawn pixels back to a PNG (SDL2_image)
// Missing:
//   - skew: a rotated parent with a non-uniform scale draws its children without the shear
//   - sprite slicing (nine-patch), masks and custom materials
#include <string>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Screen.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_RWops;
struct SDL_Texture;

namespace ecto {

class Engine;

class Renderer {
public:
    Renderer(Engine& engine, SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's current state over the whole output (does not present).
    void Draw();
    // Draws lines of text on a dark panel in the viewport's top-left corner, on top of the frame.
    void DrawOverlay(const std::vector<std::string>& lines);
    // Reads back what has been drawn since the last present and writes it as a PNG.
    bool SavePng(const std::string& path);
    // The same PNG written through `fd`, a file the caller opened and still owns (it stays open);
    // `path` names it in the log line only.
    bool SavePngTo(int fd, const std::string& path);

    // Picture sizes in pixels (= reference units), for the draw list and the event system.
    const DrawList::SpriteSizer& Sizer() const { return _sizer; }
    TextureCache& Textures() { return _textures; }
    TextCache& Texts() { return _texts; }
    const DrawList& LastDrawList() const { return _list; }
    // The output's pixels and how the reference layout fits into them, as of the last Draw.
    const Screen& Target() const { return _target; }

private:
    bool SavePngTo(SDL_RWops* out, const std::string& path);
    struct Quad {
        Affine matrix;
        Vec2 min, size;
        Color color;
        BlendMode blend;
        bool snap = false;  // whole pixels when upright: text stays sharp
    };
    void DrawItem(const ecto::DrawItem& item);
    void DrawText(const ecto::DrawItem& item);
    void DrawQuad(SDL_Texture* texture, const Quad& q);
    void SyncAssetRoot();

    Engine& _engine;
    SDL_Renderer* _sdl;
    TextureCache _textures;
    TextCache _texts;
    SDL_Texture* _white = nullptr;  // 1x1 white pixel: Fill items and panels
    DrawList _list;
    DrawList::SpriteSizer _sizer;
    Screen _target;
};

}  // namespace ecto
