#include "platform/sdl/DrawCommand.h"

#include <SDL.h>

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
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

void DrawCommand::Issue(SDL_Renderer* sdl) const {
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, ToSdl(blend));
    const SDL_FRect dst{x, y, w, h};
    if (!turned) {
        SDL_RenderCopyF(sdl, texture, nullptr, &dst);
        return;
    }
    const SDL_FPoint centre{cx, cy};
    SDL_RenderCopyExF(sdl, texture, nullptr, &dst, angle, &centre, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void FrameSetup::Issue(SDL_Renderer* sdl) const {
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_Rect view{viewX, viewY, viewW, viewH};
    SDL_SetRenderDrawColor(sdl, bgR, bgG, bgB, 255);
    SDL_RenderFillRect(sdl, &view);
    SDL_RenderSetClipRect(sdl, &view);
}

}  // namespace ecto
