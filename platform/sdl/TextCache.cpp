/*
 * Renders strings to textures with SDL_ttf and keeps them by text, size, wrap width, weight and
 * alignment, so a label that stays the same costs one lookup per frame. Get looks the key up and
 * calls Render on a miss, and EndFrame, called once per frame, drops what has gone unused. The two
 * fonts open on first need and are shared by rendering and measuring, so each use sets the size
 * again first.
 */
#include "platform/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"

namespace ecto {

namespace {
constexpr const char* kFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

int WrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Log& log) : _renderer(renderer), _log(log) {
    assert(renderer && "TextCache needs a live SDL_Renderer");
    if (TTF_Init() == 0)
        _ttfReady = true;
    else
        _log.Warn(std::string("Text disabled: SDL_ttf did not start (") + TTF_GetError() + ")");
}

TextCache::~TextCache() {
    // Fonts must be closed while SDL_ttf is still running, and textures destroyed while their
    // renderer lives, so the renderer has to outlast the cache.
    Clear();
    if (_ttfReady) TTF_Quit();
}

void TextCache::Clear() {
    for (auto& [key, r] : _entries)
        if (r.texture) SDL_DestroyTexture(r.texture);
    // Moves only when entries really go, here and in EndFrame, so an unchanged _generation means
    // no texture was destroyed.
    if (!_entries.empty()) ++_generation;
    _entries.clear();
    for (int i = 0; i < 2; ++i) {
        if (_fonts[i]) TTF_CloseFont(_fonts[i]);
        _fonts[i] = nullptr;
        _fontFailed[i] = false;
    }
}

void TextCache::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    // Cached texts were drawn with the old root's fonts; clearing also forgets a failed open, so
    // the new root gets its own try.
    Clear();
    _root = root;
}

TTF_Font* TextCache::Font(bool bold) {
    const int i = bold ? 1 : 0;
    // A font that failed to open stays null and is not tried or logged again until Clear.
    if (_fonts[i] || _fontFailed[i] || !_ttfReady) return _fonts[i];
    const std::string file = _root + "/fonts/" + kFontFiles[i];
    // Opened once at any size; each render sets the size it needs.
    _fonts[i] = TTF_OpenFont(file.c_str(), 32);
    if (!_fonts[i]) {
        _fontFailed[i] = true;
        _log.Warn("Missing font: " + file + " (" + TTF_GetError() + "); text is not drawn");
    }
    return _fonts[i];
}

const TextCache::Rendered& TextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                          TextAlign align) {
    static const Rendered kNothing{};
    if (text.empty()) return kNothing;
    // Clamped before the lookup, so sizes 0 and 1 share one entry.
    const KeyView key{text, std::clamp(pixelSize, 1, kMaxPixelSize), std::max(0, wrapWidth), bold, align};
    auto it = _entries.find(key);
    // A failed render is stored too, as an entry without a texture, so callers must check the
    // texture.
    if (it == _entries.end())
        it = _entries.emplace(Key{std::string(text), key.pixelSize, key.wrapWidth, bold, align}, Render(key)).first;
    it->second.lastUsed = _frame;
    return it->second;
}

TextCache::Rendered TextCache::Render(const KeyView& key) {
    TTF_Font* font = Font(key.bold);
    if (!font) return {};
    ++_renders;
    TTF_SetFontSize(font, key.pixelSize);
    TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
    // SDL_ttf wants a terminated string; a text label is short, so the copy is cheap, and it is
    // only made when the text changed.
    const std::string text(key.text);
    // White, so that a colour mod on the texture can tint it when drawn.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(key.wrapWidth));
    Rendered r;
    if (s) {
        r.width = s->w;
        r.height = s->h;
        r.texture = SDL_CreateTextureFromSurface(_renderer, s);
        SDL_FreeSurface(s);
    }
    if (!r.texture) {
        // Logged for the first failure only, whichever text it was.
        if (!_renderFailed) _log.Warn(std::string("Cannot render text: ") + SDL_GetError());
        _renderFailed = true;
        return {};
    }
    SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    return r;
}

int TextCache::LineWidth(std::string_view line, int pixelSize, bool bold) {
    TTF_Font* font = Font(bold);
    if (!font || line.empty()) return 0;
    TTF_SetFontSize(font, std::clamp(pixelSize, 1, kMaxPixelSize));
    _measured.assign(line);
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, _measured.c_str(), &w, &h) == 0 ? w : 0;
}

int TextCache::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = Font(bold);
    if (!font) return 0;
    TTF_SetFontSize(font, std::clamp(pixelSize, 1, kMaxPixelSize));
    return TTF_FontLineSkip(font);
}

void TextCache::EndFrame() {
    ++_frame;
    // Sweeps every 64th frame: an entry that passes the limit at frame 65 goes at 128, unless used
    // again before.
    if (_frame % 64 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
            ++_generation;
        } else {
            ++it;
        }
    }
}

}  // namespace ecto
