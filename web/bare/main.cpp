// The baseline page of the web build's measures: SDL2 built and linked exactly as the app is,
// a canvas window of the app's size and a renderer that only clears and presents on every
// animation frame. It tells the page's script about its first frame, as the app does.
#include <SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* gRenderer = nullptr;
bool gFirst = true;

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderPresent(gRenderer);
    if (gFirst) {
        gFirst = false;
        EM_ASM(Module.ectoPage.firstFrame());
    }
}
}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // At the device pixel ratio, as the app's canvas is.
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    gRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!gRenderer) return 1;
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
