#pragma once
// Rendered text of one SDL_Renderer: DejaVu Sans (regular and bold, SDL2_ttf) drawn into a
// texture at the exact pixel size it appears on screen, so it stays crisp at any window size.
// Each distinct (text, pixel size, bold, wrap width, alignment) is rendered once and reused
// while it is drawn; a text that changes renders once more, and entries that no frame has
// used for a while are dropped. Looking up an unchanged text allocates nothing.
//
// Implemented:
//   - "<asset root>/fonts/DejaVuSans.ttf" and "DejaVuSans-Bold.ttf"; a missing font logs one
//     line and text is simply not drawn
//   - UTF-8 text, line breaks, word wrap at a width, left / centre / right line alignment
//   - white glyphs with alpha, so colour and opacity come from the texture's colour mod
//   - line widths and line spacing for TextLayout, measured with the same fonts
// Missing:
//   - no font fallback for glyphs DejaVu Sans lacks (they show as boxes)
//   - no rich text, outlines or shadows
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Text.h"
#include "platform/core/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ecto {

class Log;

class TextCache : public TextMeasurer {
public:
    static constexpr int kMaxPixelSize = 512;    // larger text is drawn scaled up from this
    static constexpr int64_t kKeepFrames = 120;  // an entry unused this long is dropped

    struct Rendered {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (empty text, no font)
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, Log& log);
    ~TextCache() override;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` with an em of `pixelSize` pixels, wrapped at `wrapWidth` pixels
    // (0: only at line breaks). The pixel size is clamped to 1..kMaxPixelSize.
    const Rendered& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlign align);
    // Ends a frame: entries not used for kKeepFrames frames are released.
    void EndFrame();
    void SetAssetRoot(const std::string& root);
    int LineWidth(std::string_view line, int pixelSize, bool bold) override;
    int LineSkip(int pixelSize, bool bold) override;

    size_t Count() const { return _entries.size(); }
    // How many times text was rendered into a texture since the start (cache misses).
    int64_t RenderCount() const { return _renders; }
    // Moves whenever a texture this cache handed out is destroyed (a later one may reuse its
    // address), so a frame naming textures by address can tell.
    uint64_t Generation() const { return _generation; }

private:
    struct KeyView {
        std::string_view text;
        int pixelSize, wrapWidth;
        bool bold;
        TextAlign align;
        auto Tie() const { return std::tie(pixelSize, wrapWidth, bold, align, text); }
    };
    struct Key {
        std::string text;
        int pixelSize, wrapWidth;
        bool bold;
        TextAlign align;
        // Compared as string views so that a Key and a KeyView order the same way.
        KeyView View() const { return {text, pixelSize, wrapWidth, bold, align}; }
    };
    struct Less {
        using is_transparent = void;
        static bool Before(const KeyView& a, const KeyView& b) { return a.Tie() < b.Tie(); }
        bool operator()(const Key& a, const Key& b) const { return Before(a.View(), b.View()); }
        bool operator()(const Key& a, const KeyView& b) const { return Before(a.View(), b); }
        bool operator()(const KeyView& a, const Key& b) const { return Before(a, b.View()); }
    };

    TTF_Font* Font(bool bold);
    Rendered Render(const KeyView& key);
    void Clear();

    SDL_Renderer* _renderer;
    Log& _log;
    std::string _root;
    TTF_Font* _fonts[2] = {nullptr, nullptr};
    bool _fontFailed[2] = {false, false};
    bool _renderFailed = false;
    bool _ttfReady = false;
    std::map<Key, Rendered, Less> _entries;
    int64_t _frame = 0;
    int64_t _renders = 0;
    uint64_t _generation = 0;
    std::string _measured;  // SDL_ttf wants a terminated string
};

}  // namespace ecto
