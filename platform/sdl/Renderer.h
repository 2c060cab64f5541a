#pragma once
// Draws one frame of the engine onto an SDL_Renderer: the window's, or a software renderer
// over a surface for headless screenshots, through exactly the same code. It draws the
// engine's DrawList in order and never walks the scene itself.
//
// A frame is first resolved into DrawCommands (Prepare), the exact SDL calls it will make, so
// the window can tell a frame that shows nothing new and skip it, and the LayerCache can keep
// the settled bottom layers in one texture. Render then draws the resolved frame.
//
// Implemented:
//   - any screen shape: the layout fitted into the screen's safe area and every item clipped to
//     that viewport, except what covers the screen (Image / SpriteRenderer coversScreen:
//     backdrops, dimmers, overlays), drawn scaled up with the layout to reach every edge; the
//     main camera's background edge to edge beneath; what covers the width (Image coversWidth)
//     stretched sideways only, to the side edges; a canvas that fits the safe area clipped to it
//   - sprites and UI images with colour and opacity (texture colour and alpha mod), the item's
//     matrix taken apart into position, rotation about the pivot, scale and mirroring
//   - additive blending (glows) and alpha blending; plain colour rectangles (Fill items)
//   - preserveAspect on UI images
//   - text at the pixel size it appears on screen (TextCache), aligned in its rectangle and
//     centred vertically, in the lines TextLayout fitted to the rectangle (never wrapped again)
//   - an overlay panel of text lines drawn on top (the window's key help)
//   - reading the drawn pixels back to a PNG (SDL2_image)
//   - frames compared with the last one presented (ChangedSinceShown), settled bottom layers
//     cached (LayerCache), only the changed rectangles redrawn on GPU renderers
//     (FrameTexture), art sampled from copies at the size it is shown (TextureCache), fully
//     opaque upright pictures drawn without blending
// Missing:
//   - skew: a rotated parent with a non-uniform scale draws its children without the shear
//   - sprite slicing (nine-patch), masks and custom materials
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Screen.h"
#include "platform/sdl/DrawCommand.h"
#include "platform/sdl/FrameTexture.h"
#include "platform/sdl/LayerCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"

struct SDL_Renderer;
struct SDL_RWops;
struct SDL_Texture;

namespace ecto {

class Engine;

// Counters since the renderer was made, for benchmarks and tests.
struct FrameStats {
    int64_t prepared = 0, rendered = 0, presented = 0;
    int64_t changedCommands = 0;  // commands that differ from the frame before, summed over frames
    int64_t partial = 0;          // rendered frames that redrew only what changed
    int64_t cacheBuilds = 0;
    size_t commands = 0, cachedCommands = 0;  // of the last rendered frame
};

class Renderer {
public:
    Renderer(Engine& engine, SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's current state over the whole output (does not present): Prepare, Render.
    void Draw();
    // Builds the draw list and resolves it into this frame's commands.
    void Prepare();
    // Whether the prepared frame would put anything on the screen that the last shown did not.
    bool ChangedSinceShown() const { return !(_setup == _shownSetup) || _commands != _shown; }
    // Draws the prepared frame over the whole output.
    void Render();
    // The rendered frame has been presented: it is what the screen shows now.
    void MarkShown();
    // Drops the cached layers and the shown frame (the device lost its textures).
    void Invalidate();
    const FrameStats& Stats() const { return _stats; }
    // Draws `items` (some of a draw list's) over the whole output on `background`, outside the
    // frame's caches: the share card's picture, on a renderer of its own.
    void DrawItems(const std::vector<ecto::DrawItem>& items, Color background);
    // Draws lines of text on a dark panel in the viewport's top-left corner, on top of the frame.
    void DrawOverlay(const std::vector<std::string>& lines);
    // Reads back what has been drawn since the last present and writes it as a PNG: into a new
    // file beside `path` that then replaces it, so a link (or anything but a regular file) at
    // the name is never written through; such a name is refused with a log line.
    bool SavePng(const std::string& path);
    // The same PNG written through `fd`, a file the caller opened and still owns (it stays open);
    // `path` names it in the log line only.
    bool SavePngTo(int fd, const std::string& path);

    // Where a label is laid out, in the texels it is drawn with: its font's pixel size on screen
    // (capped at the text cache's largest), its box (`size`, in its own units) in those pixels,
    // and reference units per texel. nullopt when it shows no text at this scale.
    struct TextBox {
        int pixelSize = 0, width = 0, height = 0;
        float unitsPerTexel = 1;
    };
    static std::optional<TextBox> TextBoxOf(const Text& text, const Affine& matrix, Vec2 size, float pixelsPerUnit);

    // Picture sizes in pixels (= reference units), for the draw list and the event system.
    const DrawList::SpriteSizer& Sizer() const { return _sizer; }
    TextureCache& Textures() { return _textures; }
    TextCache& Texts() { return _texts; }
    const DrawList& LastDrawList() const { return _list; }
    // The engine frame the last draw list was built after.
    int64_t LastDrawListFrame() const { return _listFrame; }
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
    void AddItem(const ecto::DrawItem& item);
    void AddFocusRing();
    void AddSprite(const ecto::DrawItem& item);
    void AddText(const ecto::DrawItem& item);
    bool AddQuad(SDL_Texture* texture, const Quad& q);
    void Reach(const ecto::DrawItem& item, DrawCommand& c) const;
    void CoverScreen(DrawCommand& c) const;
    static bool UseShown(const TextureCache::Picture& pic, const DrawCommand& c);
    void SyncAssetRoot();
    void SetUpFrame();
    void SettleScale();
    size_t Settled();
    void DrawWhole(size_t cached);
    void DrawDamage(size_t cached);

    Engine& _engine;
    SDL_Renderer* _sdl;
    TextureCache _textures;
    TextCache _texts;
    SDL_Texture* _white = nullptr;  // 1x1 white pixel: Fill items and panels
    DrawList _list;
    int64_t _listFrame = -1;
    DrawList::SpriteSizer _sizer;
    Screen _target;
    LayerCache _layers;
    FrameTexture _frame;
    FrameSetup _setup, _previousSetup, _shownSetup;
    std::vector<DrawCommand> _commands, _previous, _shown;
    size_t _lastUnchanged = 0;  // leading commands of the previous frame equal to the one before
    int _sizeFrames = 0;        // frames the output has kept its size
    FrameStats _stats;
};

}  // namespace ecto
