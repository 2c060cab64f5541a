#pragma once
// The pictures of one SDL_Renderer, loaded once by art path and shared by every draw item.
//
// Implemented:
//   - "<asset root>/art/<path>.png" loaded with SDL2_image on first use, linear filtering
//   - picture sizes for the draw list and the event system's hit tests (Size)
//   - a missing or broken PNG logs one line naming the file and reads as "no picture" for good
//   - a changed asset root empties the cache
//   - a copy of each picture shrunk once with a box filter to the size the output shows it at,
//     when that is under half the art's size (art is drawn at reference scale, 1080 pixels
//     wide: a window under 540 pixels), so each frame samples a small texture about 1:1 and the
//     picture stays sharp instead of aliasing; after a change of scale the copies are remade a
//     few per frame, from the PNG
//   - which pictures are fully opaque, so they can be drawn without blending
//   - a generation number that moves whenever a texture it handed out is destroyed
//   - deferred loads (the browser, where decoding every picture a scene sizes holds back the
//     first frame): Size reads only the PNG's header, and LoadSized loads the pictures sized
//     so but not drawn yet a few per frame; a picture drawn first is loaded there and then
// Missing:
//   - no eviction: the app's art is small and fixed, so everything stays loaded
//   - no texture atlas: one SDL_Texture per picture
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ecto {

class Log;

class TextureCache {
public:
    // Copies are made only for outputs showing art at fewer pixels per art pixel than this. From
    // half size up the linear filter reads every texel (at exactly half it averages each 2 x 2
    // block), so the original already gives the sharp picture; below it, it skips texels.
    static constexpr float kShrinkBelow = 0.5f;
    // Source pixels of copies remade per frame after a change of scale (at least one picture).
    static constexpr int64_t kRemakePixelsPerFrame = 2'000'000;

    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: the file is missing or broken
        int width = 0, height = 0;
        bool opaque = false;           // every pixel fully opaque
        SDL_Texture* shown = nullptr;  // the shrunk copy, or nullptr
        int shownWidth = 0, shownHeight = 0;
        float shownScale = 0;  // the scale the copy was made for (0: none wanted yet)
    };

    TextureCache(SDL_Renderer* renderer, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture for an art path ("emf/needle"), loading it on first use.
    const Picture& Get(const std::string& artPath);
    Vec2 Size(const std::string& artPath);
    // From now on Size reads only the header of a picture not loaded yet (see above).
    void DeferLoads() { _defer = true; }
    // Loads pictures sized but not loaded for about budgetMs (at least one, if any wait); false
    // once none wait.
    bool LoadSized(double budgetMs);
    // Takes effect on the next Get; a different root drops every loaded picture.
    void SetAssetRoot(const std::string& root);
    // Output pixels per art pixel that the copies are made for.
    void SetShownScale(float pixelsPerArtPixel);
    float ShownScale() const { return _shownScale; }
    // Starts a new frame's allowance for remaking copies.
    void EndFrame() { _remakeBudget = kRemakePixelsPerFrame; }
    size_t Count() const { return _pictures.size(); }
    uint64_t Generation() const { return _generation; }

private:
    Picture Load(const std::string& artPath);
    void MakeShown(Picture& p, SDL_Surface* argb);
    void Remake(const std::string& artPath, Picture& p);
    void DropShown(Picture& p);
    SDL_Surface* Read(const std::string& artPath);
    bool ReadHeaderSize(const std::string& artPath, Vec2& size) const;
    void Clear();

    SDL_Renderer* _renderer;
    Log& _log;
    std::string _root;
    std::unordered_map<std::string, Picture> _pictures;
    bool _defer = false;
    std::unordered_map<std::string, Vec2> _headerSizes;  // sized from the header, not loaded yet
    std::deque<std::string> _sizedOnly;                  // the same, in the order they were sized
    float _shownScale = 0;
    int64_t _remakeBudget = kRemakePixelsPerFrame;
    uint64_t _generation = 0;
};

}  // namespace ecto
