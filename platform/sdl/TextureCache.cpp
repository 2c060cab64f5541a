#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cassert>

#include "platform/core/Log.h"

namespace ecto {

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log) : _renderer(renderer), _log(log) {
    assert(renderer && "TextureCache needs a live SDL_Renderer");
    _pictures.reserve(128);
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [path, picture] : _pictures)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    _pictures.clear();
}

void TextureCache::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    Clear();
    _root = root;
}

const TextureCache::Picture& TextureCache::Get(const std::string& artPath) {
    if (auto it = _pictures.find(artPath); it != _pictures.end()) return it->second;
    return _pictures.emplace(artPath, Load(artPath)).first->second;
}

TextureCache::Picture TextureCache::Load(const std::string& artPath) {
    const std::string file = _root + "/art/" + artPath + ".png";
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        _log.Write("Missing art: " + file + " (" + IMG_GetError() + ")");
        return {};
    }
    Picture p;
    p.width = surface->w;
    p.height = surface->h;
    p.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (!p.texture) {
        _log.Write("Cannot upload art: " + file + " (" + SDL_GetError() + ")");
        return {};
    }
    // Art is drawn at reference scale and shrunk to the window: linear filtering keeps it smooth.
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return p;
}

}  // namespace ecto
