#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/sdl/SurfaceShrink.h"

namespace ecto {

namespace {
// Needs an ARGB8888 surface, where alpha is the top byte. Rows are stepped by pitch because they
// may be padded.
bool AllOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// A picture without an alpha channel, a palette or a colour key is opaque as decoded: no copy
// to look through (an opaque WebP or RGB PNG, most backdrops, the largest pictures of a frame).
bool OpaqueAsDecoded(SDL_Surface* s) {
    return s->format->Amask == 0 && !s->format->palette && SDL_HasColorKey(s) == SDL_FALSE;
}

// At least 1, since ShrinkSurface refuses a size of 0: 3 pixels at scale 0.1 round to 0 and become
// 1.
int Scaled(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log) : _renderer(renderer), _log(log) {
    assert(renderer && "TextureCache needs a live SDL_Renderer");
    _pictures.reserve(128);
}

TextureCache::~TextureCache() { Clear(); }

// References returned by Get are invalid after this. The header sizes and the queue go too,
// because they describe files under the current root.
void TextureCache::Clear() {
    for (auto& [path, picture] : _pictures) {
        if (picture.texture) SDL_DestroyTexture(picture.texture);
        if (picture.shown) SDL_DestroyTexture(picture.shown);
    }
    if (!_pictures.empty()) ++_generation;
    _pictures.clear();
    _headerSizes.clear();
    _sizedOnly.clear();
}

void TextureCache::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    Clear();
    _root = root;
}

// Nothing is remade here; Get compares each picture's own scale with this one when the picture is
// next asked for.
void TextureCache::SetShownScale(float pixelsPerArtPixel) { _shownScale = pixelsPerArtPixel; }

const TextureCache::Picture& TextureCache::Get(const std::string& artPath) {
    if (auto it = _pictures.find(artPath); it != _pictures.end()) {
        Picture& p = it->second;
        // The budget only has to be positive beforehand, so one large picture may take it below
        // zero. Once it is spent, the picture is returned with its old copy, to be remade on a
        // later call. A picture that failed to load is left alone.
        if (p.texture && p.shownScale != _shownScale && _remakeBudget > 0) Remake(artPath, p);
        return p;
    }
    // A failed load is stored too, so a missing file is read and logged once, not on every draw.
    return _pictures.emplace(artPath, Load(artPath)).first->second;
}

Vec2 TextureCache::Size(const std::string& artPath) {
    if (_defer && !_pictures.count(artPath)) {
        if (auto it = _headerSizes.find(artPath); it != _headerSizes.end()) return it->second;
        Vec2 size;
        if (ReadHeaderSize(artPath, size)) {
            // The size and the queue entry are added together; the next call finds the size above,
            // so a path is not queued twice.
            _headerSizes.emplace(artPath, size);
            _sizedOnly.push_back(artPath);
            return size;
        }
        // Not a readable PNG or WebP: loading it says why, once.
    }
    const Picture& p = Get(artPath);
    return {static_cast<float>(p.width), static_cast<float>(p.height)};
}

// The size from the file's first bytes, without decoding it. PNG: the signature, then the IHDR
// chunk (width and height, big-endian). WebP (the browser build packs its pictures so, under
// the same names): "RIFF", "WEBP", then the first chunk: "VP8 " (lossy: 14-bit sizes after the
// frame's start code), "VP8L" (lossless: 14-bit sizes less one, packed) or "VP8X" (extended:
// 24-bit sizes less one).
bool TextureCache::ReadHeaderSize(const std::string& artPath, Vec2& size) const {
    const std::string file = _root + "/art/" + artPath + ".png";
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    unsigned char h[30];
    const bool read = SDL_RWread(rw, h, 1, sizeof h) == sizeof h;
    SDL_RWclose(rw);
    if (!read) return false;
    auto be32 = [&](int at) {
        return static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
               static_cast<uint32_t>(h[at + 2]) << 8 | h[at + 3];
    };
    auto le = [&](int at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | h[at + i];
        return v;
    };
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint32_t w = 0, ht = 0;
    if (std::memcmp(h, kPng, 8) == 0 && std::memcmp(h + 12, "IHDR", 4) == 0) {
        w = be32(16);
        ht = be32(20);
    } else if (std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WEBP", 4) == 0) {
        if (std::memcmp(h + 12, "VP8 ", 4) == 0 && h[23] == 0x9D && h[24] == 0x01 && h[25] == 0x2A) {
            w = le(26, 2) & 0x3FFF;
            ht = le(28, 2) & 0x3FFF;
        } else if (std::memcmp(h + 12, "VP8L", 4) == 0 && h[20] == 0x2F) {
            const uint32_t bits = le(21, 4);
            w = (bits & 0x3FFF) + 1;
            ht = ((bits >> 14) & 0x3FFF) + 1;
        } else if (std::memcmp(h + 12, "VP8X", 4) == 0) {
            w = le(24, 3) + 1;
            ht = le(27, 3) + 1;
        }
    }
    if (w == 0 || ht == 0 || w > (1u << 16) || ht > (1u << 16)) return false;
    size = {static_cast<float>(w), static_cast<float>(ht)};
    return true;
}

// Returns true while paths still wait, so the caller knows to call again.
bool TextureCache::LoadSized(double budgetMs) {
    if (_sizedOnly.empty()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    while (!_sizedOnly.empty()) {
        // Taken out of the queue before pop_front destroys the element, as the path is still
        // needed below.
        const std::string path = std::move(_sizedOnly.front());
        _sizedOnly.pop_front();
        _headerSizes.erase(path);
        if (_pictures.count(path)) continue;  // drawn before its turn
        Get(path);
        // Checked after a load, so even a budget of 0 gets one picture done, and a call can
        // overrun by the time of its last picture.
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budgetMs * ticksPerMs) break;
    }
    return !_sizedOnly.empty();
}

SDL_Surface* TextureCache::Read(const std::string& artPath) {
    const std::string file = _root + "/art/" + artPath + ".png";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) _log.Warn("Missing art: " + file + " (" + IMG_GetError() + ")");
    return loaded;
}

TextureCache::Picture TextureCache::Load(const std::string& artPath) {
    SDL_Surface* surface = Read(artPath);
    if (!surface) return {};
    Picture p;
    p.width = surface->w;
    p.height = surface->h;
    p.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!p.texture) {
        _log.Warn("Cannot upload art: " + _root + "/art/" + artPath + ".png (" + SDL_GetError() + ")");
        SDL_FreeSurface(surface);
        return {};
    }
    // Art is drawn at reference scale and shrunk to the window: linear filtering keeps it smooth.
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    const bool shrinks = _shownScale > 0 && _shownScale < kShrinkBelow;
    if (!shrinks && OpaqueAsDecoded(surface)) {
        p.opaque = true;
        p.shownScale = _shownScale;  // drawn from the original at this scale, as MakeShown decides
    } else if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        p.opaque = AllOpaque(argb);
        MakeShown(p, argb);
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
    return p;
}

void TextureCache::DropShown(Picture& p) {
    if (!p.shown) return;
    SDL_DestroyTexture(p.shown);
    p.shown = nullptr;
    p.shownWidth = p.shownHeight = 0;
    // The freed address may be reused by a later texture, so the change has to be visible.
    ++_generation;
}

// Only pictures that shrink by a good margin get a copy; at about their own size the
// original is as cheap and as sharp.
void TextureCache::MakeShown(Picture& p, SDL_Surface* argb) {
    DropShown(p);
    // Recorded before the early returns, so that a picture that gets no copy still counts as up to
    // date and Get does not remake it on every call.
    p.shownScale = _shownScale;
    if (_shownScale <= 0 || _shownScale >= kShrinkBelow) return;
    // For example, a 300 x 200 picture at scale 0.25 gets a 75 x 50 copy.
    const int w = Scaled(argb->w, _shownScale), h = Scaled(argb->h, _shownScale);
    SDL_Surface* small = ShrinkSurface(argb, w, h);
    if (!small) return;
    p.shown = SDL_CreateTextureFromSurface(_renderer, small);
    SDL_FreeSurface(small);
    if (!p.shown) return;
    SDL_SetTextureScaleMode(p.shown, SDL_ScaleModeLinear);
    p.shownWidth = w;
    p.shownHeight = h;
}

void TextureCache::Remake(const std::string& artPath, Picture& p) {
    // The cost is the full picture's area, as that is what must be read and averaged: 1024 x 512
    // takes 524288. It is charged even when the copy is merely dropped.
    _remakeBudget -= static_cast<int64_t>(p.width) * p.height;
    if (_shownScale <= 0 || _shownScale >= kShrinkBelow) {
        DropShown(p);
        p.shownScale = _shownScale;
        return;
    }
    // Read from disk again, because the cache keeps only textures and no pixels. The old copy
    // stays until MakeShown replaces it.
    SDL_Surface* surface = Read(artPath);
    SDL_Surface* argb = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!argb) {
        p.shownScale = _shownScale;  // the file went away: keep what is loaded
        return;
    }
    MakeShown(p, argb);
    SDL_FreeSurface(argb);
}

}  // namespace ecto
