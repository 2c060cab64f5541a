/*
 * Turns draw commands and frame settings into SDL renderer calls, and works out which pixels a
 * command may touch. FrameSetup::Issue clears the target to the background and leaves the clip on
 * the view. CommandClip then works out one clip rectangle per clip kind and selects the right one
 * before each command draws itself.
 */
#include "platform/sdl/DrawCommand.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace ecto {

namespace {
SDL_BlendMode ToSdl(DrawCommand::Blend b) {
    switch (b) {
        case DrawCommand::Blend::None:
            return SDL_BLENDMODE_NONE;
        case DrawCommand::Blend::Add:
            return SDL_BLENDMODE_ADD;
        case DrawCommand::Blend::Alpha:
            break;
    }
    // Alpha leaves the switch to land here, so a value outside the enum blends as alpha too.
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle adds nothing; without these two checks its position would still stretch
    // the result.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(x + w, o.x + o.w) - x0, std::max(y + h, o.y + o.h) - y0};
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that only share an edge do not overlap: spans 0..10 and 10..20 give x0 = x1 = 10,
    // hence the default rectangle.
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Rounds outward after adding the spare pixels, so the result errs on the large side: x = 10.5, w
// = 4 unturned gives left 8, right 17, width 9. Mirroring is ignored because a flip moves the
// texture within the same rectangle.
PixelRect DrawCommand::Bounds() const {
    constexpr float kSpare = 2;
    float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (turned) {
        // The corners turned about the centre both ways, so the sense of the angle cannot matter.
        const float px = x + cx, py = y + cy;
        const float rad = angle * kDegToRad, c = std::cos(rad), s = std::sin(rad);
        const float dx[2] = {x - px, x + w - px}, dy[2] = {y - py, y + h - py};
        x0 = x1 = px;
        y0 = y1 = py;
        for (float sense : {1.0f, -1.0f})
            for (float ax : dx)
                for (float ay : dy) {
                    const float tx = px + ax * c - ay * s * sense, ty = py + ax * s * sense + ay * c;
                    x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
                }
    }
    const int left = static_cast<int>(std::floor(x0 - kSpare)), top = static_cast<int>(std::floor(y0 - kSpare));
    return {left, top, static_cast<int>(std::ceil(x1 + kSpare)) - left, static_cast<int>(std::ceil(y1 + kSpare)) - top};
}

void DrawCommand::Issue(SDL_Renderer* sdl) const {
    // Colour, alpha and blend mode stay on the texture, so each command sets all three rather than
    // inherit those of the last one to use it.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, ToSdl(blend));
    const SDL_FRect dst{x, y, w, h};
    if (!turned) {
        SDL_RenderCopyF(sdl, texture, nullptr, &dst);
        return;
    }
    // SDL takes the pivot relative to the top left of dst, while Bounds adds x and y to it.
    const SDL_FPoint centre{cx, cy};
    SDL_RenderCopyExF(sdl, texture, nullptr, &dst, angle, &centre, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void FrameSetup::Issue(SDL_Renderer* sdl) const {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, bgR, bgG, bgB, 255);
    SDL_RenderClear(sdl);
    const SDL_Rect view{viewX, viewY, viewW, viewH};
    SDL_RenderSetClipRect(sdl, &view);
}

CommandClip::CommandClip(SDL_Renderer* sdl, const FrameSetup& setup, const PixelRect* area) : _sdl(sdl) {
    PixelRect whole{0, 0, setup.width, setup.height};
    // Narrowing the frame first confines all four clips below to the area; a null area leaves the
    // whole frame.
    if (area) whole = whole.Intersection(*area);
    using Clip = DrawCommand::Clip;
    _rects[static_cast<int>(Clip::Layout)] = whole.Intersection({setup.viewX, setup.viewY, setup.viewW, setup.viewH});
    _rects[static_cast<int>(Clip::SafeArea)] = whole.Intersection({setup.safeX, setup.safeY, setup.safeW, setup.safeH});
    _rects[static_cast<int>(Clip::Width)] = whole.Intersection({0, setup.viewY, setup.width, setup.viewH});
    _rects[static_cast<int>(Clip::Screen)] = whole;
}

void CommandClip::Issue(const DrawCommand& c) {
    const int wanted = static_cast<int>(c.clip);
    // The clip is set only when the kind changes, so other code must not change the renderer's
    // clip between calls: the switch back would be skipped.
    if (wanted != _current) {
        const PixelRect& r = _rects[wanted];
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_RenderSetClipRect(_sdl, &rect);
        _current = wanted;
    }
    c.Issue(_sdl);
}

}  // namespace ecto
