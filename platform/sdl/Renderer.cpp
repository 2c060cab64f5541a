#include "platform/sdl/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"

namespace ecto {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// An empty overlay line still takes a line's height.
std::string_view Printable(const std::string& line) {
    return line.empty() ? std::string_view(" ") : std::string_view(line);
}

constexpr float kOverlayTextUnits = 34;  // the help panel's text size, in reference units
}  // namespace

Renderer::Renderer(Engine& engine, SDL_Renderer* target)
    : _engine(engine), _sdl(target), _textures(target, engine.GetLog()), _texts(target, engine.GetLog()) {
    assert(target && "Renderer needs a live SDL_Renderer");
    _sizer = [this](const std::string& sprite) {
        SyncAssetRoot();
        return _textures.Size(sprite);
    };
    _white = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 white = 0xFFFFFFFFu;
    if (_white)
        SDL_UpdateTexture(_white, nullptr, &white, sizeof white);
    else
        engine.GetLog().Write(std::string("Renderer: no plain-colour texture (") + SDL_GetError() +
                              "), fills are not drawn");
}

Renderer::~Renderer() {
    if (_white) SDL_DestroyTexture(_white);
}

void Renderer::SyncAssetRoot() {
    _textures.SetAssetRoot(_engine.AssetRoot());
    _texts.SetAssetRoot(_engine.AssetRoot());
}

void Renderer::Draw() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _target.SetSize(w, h);
    SyncAssetRoot();
    _list.Build(_engine, _sizer);

    // Black everywhere (the letterbox bars), the camera's background inside the viewport.
    SDL_RenderSetClipRect(_sdl, nullptr);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
    const SDL_Rect view{
        static_cast<int>(std::lround(_target.ViewportX())), static_cast<int>(std::lround(_target.ViewportY())),
        static_cast<int>(std::lround(_target.ViewportW())), static_cast<int>(std::lround(_target.ViewportH()))};
    const Camera* cam = _list.MainCamera();
    const Color bg = cam ? cam->background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(_sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderFillRect(_sdl, &view);

    SDL_RenderSetClipRect(_sdl, &view);
    for (const ecto::DrawItem& item : _list.Items()) DrawItem(item);
    SDL_RenderSetClipRect(_sdl, nullptr);
    _texts.EndFrame();
}

void Renderer::DrawItem(const ecto::DrawItem& item) {
    if (item.color.a <= 0) return;
    switch (item.kind) {
        case ecto::DrawItem::Kind::Fill:
            DrawQuad(_white, {item.matrix, item.min, item.size, item.color, item.blend});
            return;
        case ecto::DrawItem::Kind::Text:
            DrawText(item);
            return;
        case ecto::DrawItem::Kind::Sprite:
            break;
    }
    if (!item.sprite || item.sprite->empty()) return;
    const TextureCache::Picture& pic = _textures.Get(*item.sprite);
    if (!pic.texture) return;
    Vec2 min = item.min, size = item.size;
    // DrawItem has no aspect flag, so a UI image's own setting is read here.
    if (const Image* img = item.object ? item.object->Get<Image>() : nullptr;
        img && img->preserveAspect && pic.height > 0) {
        const float fit = std::min(size.x / static_cast<float>(pic.width), size.y / static_cast<float>(pic.height));
        const Vec2 fitted{pic.width * fit, pic.height * fit};
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    DrawQuad(pic.texture, {item.matrix, min, size, item.color, item.blend});
}

void Renderer::DrawText(const ecto::DrawItem& item) {
    const Text* t = item.text;
    if (!t || t->text.empty() || t->fontSize <= 0) return;
    const Affine& m = item.matrix;
    const float sx = std::hypot(m.a, m.b);
    if (sx <= 0) return;
    // Glyphs are rendered at the text's vertical scale on screen, one texel per pixel.
    const float pxPerUnit = _target.PixelsPerUnit() * std::fabs(m.a * m.d - m.b * m.c) / sx;
    const long px = std::lround(t->fontSize * pxPerUnit);
    if (px < 1) return;
    const float unitsPerTexel =
        px <= TextCache::kMaxPixelSize ? 1.0f / pxPerUnit : t->fontSize / TextCache::kMaxPixelSize;
    // Laid out in texels, where wrapping and shrinking see the glyphs as they are drawn.
    const int texelPx = static_cast<int>(std::min<long>(px, TextCache::kMaxPixelSize));
    const int boxW = item.size.x > 0 ? static_cast<int>(std::lround(item.size.x / unitsPerTexel)) : 0;
    const int boxH = static_cast<int>(std::lround(std::max(0.0f, item.size.y) / unitsPerTexel));
    const TextLayout::Fitted& fit = t->layout.Fit(t->text, texelPx, t->bold, boxW, boxH, _texts);
    const TextCache::Rendered& r = _texts.Get(fit.text, fit.pixelSize, t->bold, boxW, t->align);
    if (!r.texture) return;
    const Vec2 size{r.width * unitsPerTexel, r.height * unitsPerTexel};
    Vec2 min{item.min.x + (item.size.x - size.x) / 2, item.min.y + (item.size.y - size.y) / 2};
    if (t->align == TextAlign::Left)
        min.x = item.min.x;
    else if (t->align == TextAlign::Right)
        min.x = item.min.x + item.size.x - size.x;
    DrawQuad(r.texture, {m, min, size, item.color, item.blend, true});
}

// The item's matrix (local units to reference units, y up) is taken apart into what
// SDL_RenderCopyExF can do: a destination rectangle in window pixels (y down), a clockwise
// angle about a centre point, and a flip. The centre is the local origin, i.e. the pivot.
void Renderer::DrawQuad(SDL_Texture* texture, const Quad& q) {
    if (!texture || q.size.x <= 0 || q.size.y <= 0 || q.color.a <= 0) return;
    const Affine& m = q.matrix;
    const float sx = std::hypot(m.a, m.b);
    if (sx <= 0) return;
    float sy = (m.a * m.d - m.b * m.c) / sx;
    if (sy == 0) return;
    Vec2 min = q.min;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (sy < 0) {
        // A mirror: draw the mirrored rectangle with the picture flipped top to bottom.
        sy = -sy;
        min.y = -(q.min.y + q.size.y);
        flip = SDL_FLIP_VERTICAL;
    }
    const float ppu = _target.PixelsPerUnit();
    const float pxX = sx * ppu, pxY = sy * ppu;
    const Vec2 origin = _target.WorldToScreen(m.Origin());
    SDL_FRect dst{origin.x + min.x * pxX, origin.y - (min.y + q.size.y) * pxY, q.size.x * pxX, q.size.y * pxY};
    const double angle = -std::atan2(m.b, m.a) / kDegToRad;
    const bool upright = std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE;

    SDL_SetTextureColorMod(texture, ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b));
    SDL_SetTextureAlphaMod(texture, ToByte(q.color.a));
    SDL_SetTextureBlendMode(texture, ToSdl(q.blend));
    if (upright) {
        if (q.snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
            dst.w = std::round(dst.w);
            dst.h = std::round(dst.h);
        }
        SDL_RenderCopyF(_sdl, texture, nullptr, &dst);
        return;
    }
    const SDL_FPoint centre{-min.x * pxX, (min.y + q.size.y) * pxY};
    SDL_RenderCopyExF(_sdl, texture, nullptr, &dst, angle, &centre, flip);
}

void Renderer::DrawOverlay(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const float ppu = _target.PixelsPerUnit();
    const int px = std::max(10, static_cast<int>(std::lround(kOverlayTextUnits * ppu)));
    const float pad = std::round(px * 0.6f);
    float width = 0, height = 0;
    for (const std::string& line : lines) {
        const TextCache::Rendered& r = _texts.Get(Printable(line), px, false, 0, TextAlign::Left);
        width = std::max(width, static_cast<float>(r.width));
        height += r.height > 0 ? static_cast<float>(r.height) : static_cast<float>(px);
    }
    const float x0 = std::round(_target.ViewportX() + pad), y0 = std::round(_target.ViewportY() + pad);
    const SDL_FRect panel{x0, y0, width + 2 * pad, height + 2 * pad};
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_sdl, 8, 10, 14, 215);
    SDL_RenderFillRectF(_sdl, &panel);
    float y = y0 + pad;
    for (const std::string& line : lines) {
        const TextCache::Rendered& r = _texts.Get(Printable(line), px, false, 0, TextAlign::Left);
        if (r.texture) {
            const SDL_FRect dst{x0 + pad, y, static_cast<float>(r.width), static_cast<float>(r.height)};
            SDL_SetTextureColorMod(r.texture, 235, 240, 230);
            SDL_SetTextureAlphaMod(r.texture, 255);
            SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(_sdl, r.texture, nullptr, &dst);
        }
        y += r.height > 0 ? static_cast<float>(r.height) : static_cast<float>(px);
    }
}

bool Renderer::SavePng(const std::string& path) { return SavePngTo(SDL_RWFromFile(path.c_str(), "wb"), path); }

bool Renderer::SavePngTo(int fd, const std::string& path) {
    // A duplicate, so that closing the stream leaves the caller's descriptor open.
    const int own = dup(fd);
    FILE* file = own >= 0 ? fdopen(own, "wb") : nullptr;
    if (!file && own >= 0) close(own);
    if (!file) {
        _engine.GetLog().Write("Screenshot " + path + " failed: " + std::strerror(errno));
        return false;
    }
    return SavePngTo(SDL_RWFromFP(file, SDL_TRUE), path);
}

bool Renderer::SavePngTo(SDL_RWops* out, const std::string& path) {
    int w = 0, h = 0;
    if (!out || SDL_GetRendererOutputSize(_sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
        _engine.GetLog().Write("Screenshot " + path + " failed: no output size (" + SDL_GetError() + ")");
        if (out) SDL_RWclose(out);
        return false;
    }
    // What a window shows is opaque: read it without alpha.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    const bool read =
        shot && SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    // IMG_SavePNG_RW closes the stream when asked to, even on failure.
    bool ok = read && IMG_SavePNG_RW(shot, out, 1) == 0;
    if (!read) SDL_RWclose(out);
    if (!ok) _engine.GetLog().Write("Screenshot " + path + " failed: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace ecto
