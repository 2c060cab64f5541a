#pragma once
// The pictures of one SDL_Renderer, loaded once by art path and shared by every draw item.
//
// Implemented:
//   - "<asset root>/art/<path>.png" loaded with SDL2_image on first use, linear filtering
//   - picture sizes for the draw list and the event system's hit tests (Size)
//   - a missing or broken PNG logs one line naming the file and reads as "no picture" for good
//   - a changed asset root empties the cache
// Missing:
//   - no eviction: the app's art is small and fixed, so everything stays loaded
//   - no texture atlas: one SDL_Texture per picture
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ecto {

class Log;

class TextureCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: the file is missing or broken
        int width = 0, height = 0;
    };

    TextureCache(SDL_Renderer* renderer, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture for an art path ("emf/needle"), loading it on first use.
    const Picture& Get(const std::string& artPath);
    Vec2 Size(const std::string& artPath) {
        const Picture& p = Get(artPath);
        return {static_cast<float>(p.width), static_cast<float>(p.height)};
    }
    // Takes effect on the next Get; a different root drops every loaded picture.
    void SetAssetRoot(const std::string& root);
    size_t Count() const { return _pictures.size(); }

private:
    Picture Load(const std::string& artPath);
    void Clear();

    SDL_Renderer* _renderer;
    Log& _log;
    std::string _root;
    std::unordered_map<std::string, Picture> _pictures;
};

}  // namespace ecto
