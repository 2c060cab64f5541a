#pragma once
// The whole frame kept in a texture, so a new frame redraws only the rectangles where its
// commands differ from the frame held (the needle's old and new place, a lit LED) and then
// copies the texture to the output. Drawing a command clipped to a rectangle gives exactly the
// pixels drawing it whole gives inside it, so the result equals a full redraw. A new output
// size or background, another number of commands, changed pictures or too much change draw
// the whole frame instead, straight to the output (the texture would only add a copy), and the
// texture takes up again once the frames settle.
// Only for renderers that clip exactly (the GPU ones): SDL's software renderer shifts a scaled
// picture inside a clip, so there, and without render targets, every frame is drawn whole.
#include <cstddef>
#include <vector>

#include "platform/sdl/DrawCommand.h"

namespace ecto {

class FrameTexture {
public:
    static constexpr size_t kMaxRects = 4;
    static constexpr float kMaxDamage = 0.5f;  // of the output: past it, redraw everything

    FrameTexture(SDL_Renderer* sdl, bool enabled);
    ~FrameTexture();
    FrameTexture(const FrameTexture&) = delete;
    FrameTexture& operator=(const FrameTexture&) = delete;

    enum class Plan {
        Direct,  // much changed: the whole frame straight to the output, nothing held
        Whole,   // little changed but nothing is held yet: the whole frame into the texture
        Pieces,  // only Damage() redrawn in the texture
    };
    // Works out what changed since the last frame drawn, and how to draw this one.
    Plan Choose(const FrameSetup& setup, const std::vector<DrawCommand>& commands);
    const std::vector<PixelRect>& Damage() const { return _damage; }
    // Makes the texture the render target (made or resized as needed); false when there is
    // none, and drawing goes straight to the output.
    bool Bind(const FrameSetup& setup);
    // Ends the frame: when bound, back to the output with the held frame copied over it.
    // Remembers the frame's commands either way.
    void Finish(const FrameSetup& setup, const std::vector<DrawCommand>& commands);
    void Invalidate() { _valid = _drawn = false; }
    bool Enabled() const { return _enabled; }

private:
    void Add(PixelRect r);

    SDL_Renderer* _sdl;
    bool _enabled;
    bool _valid = false;  // the texture holds the frame of _held
    bool _bound = false;
    bool _drawn = false;  // _held is the last frame drawn (held or not)
    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
    FrameSetup _setup;
    std::vector<DrawCommand> _held;
    std::vector<PixelRect> _damage;
};

}  // namespace ecto
