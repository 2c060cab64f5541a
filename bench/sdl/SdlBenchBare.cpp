// The bare SDL2 baseline of the SDL benchmarks: the same window, the same pictures and the
// same SDL calls per item as the engine's Renderer, with none of the engine. Its numbers are
// what the engine program is measured against (see SdlBenchDriver.cpp).
//
//   ecto_sdl_bench_bare --make-art DIR           writes the benchmark's pictures
//   ecto_sdl_bench_bare info DIR                 prints the renderer SDL picks
//   ecto_sdl_bench_bare startup DIR              a=first present (CLOCK_MONOTONIC ns)
//   ecto_sdl_bench_bare frames DIR N             a=CPU ns over N frames, b=wall ns
//   ecto_sdl_bench_bare idle DIR SECONDS         a=CPU ns, b=wall ns, at 60 fps with vsync
//   ecto_sdl_bench_bare live DIR SECONDS N       the same, drawing one full-window opaque
//                                                picture and N sprites turning every frame
//                                                (the least a moving meter needle can cost)
//
// ecto_sdl_bench_bare_mixer is the same program linked with SDL2_mixer (which it does not
// use), to show how much of the engine's start-up is only the loading of that library. It has
// one more mode, the baseline of the mix's callback cost (see SdlBenchMix.cpp):
//
//   ecto_sdl_bench_bare_mixer mix DIR SECONDS    DIR/sounds/emf_bg_sound.wav looped and
//                                                emf_bip1_sound.wav five times a second on
//                                                SDL_mixer's own channels; buffers=N and
//                                                cb_s=seconds spent mixing them
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef ECTO_BARE_LINKS_MIXER
#include <SDL_mixer.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/sdl/BenchReport.h"
#include "bench/sdl/BenchScene.h"

using namespace ecto::bench;

namespace {

#ifdef ECTO_BARE_LINKS_MIXER
// SDL_mixer calls the music hook before it mixes its channels and the post-mix callback after:
// the time between is what its own mixing costs per buffer.
struct MixCost {
    int64_t start = 0, total = 0;
    long buffers = 0;
};
MixCost gMixCost;

int BareMix(const std::string& dir, double seconds) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
        return 1;
    Mix_AllocateChannels(16);
    Mix_Chunk* hum = Mix_LoadWAV((dir + "/sounds/emf_bg_sound.wav").c_str());
    Mix_Chunk* beep = Mix_LoadWAV((dir + "/sounds/emf_bip1_sound.wav").c_str());
    if (!hum || !beep) return 1;
    Mix_HookMusic([](void*, Uint8*, int) { gMixCost.start = MonotonicNs(); }, nullptr);
    Mix_SetPostMix(
        [](void*, Uint8*, int) {
            gMixCost.total += MonotonicNs() - gMixCost.start;
            ++gMixCost.buffers;
        },
        nullptr);
    Mix_PlayChannel(-1, hum, -1);
    const int64_t start = MonotonicNs();
    while (MonotonicNs() - start < static_cast<int64_t>(seconds * 1e9)) {
        Mix_PlayChannel(-1, beep, 0);
        SDL_Delay(200);
    }
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    std::printf("mode=mix buffers=%ld cb_s=%.9f\n", gMixCost.buffers, static_cast<double>(gMixCost.total) / 1e9);
    Mix_CloseAudio();
    return 0;
}
#endif

Uint32 Argb(int a, int r, int g, int b) { return Uint32(a) << 24 | Uint32(r) << 16 | Uint32(g) << 8 | Uint32(b); }

Uint32 ArtPixel(int art, int x, int y, int w, int h) {
    const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1, r = std::sqrt(dx * dx + dy * dy);
    switch (art) {
        case 0:
            return r < 1 ? Argb(255, 230, 190, 90) : 0;  // disc
        case 1:
            return x < w / 2 ? Argb(255, 200, 40, 40) : Argb(255, 40, 80, 220);  // bar
        case 2:
            return ((x / 8 + y / 8) % 2) ? Argb(255, 90, 200, 120) : Argb(255, 30, 60, 40);  // tile
        default:
            return Argb(static_cast<int>(255 * std::max(0.0f, 1 - r)), 120, 255, 160);  // glow
    }
}

int MakeArt(const std::string& dir) {
    for (int i = 0; i < kArtCount; ++i) {
        const ArtSpec& a = kArt[i];
        const std::filesystem::path file = std::filesystem::path(dir) / "art" / (std::string(a.name) + ".png");
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.width, a.height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = ArtPixel(i, x, y, a.width, a.height);
        if (IMG_SavePNG(s, file.string().c_str()) != 0) return 1;
        SDL_FreeSurface(s);
    }
    return 0;
}

struct Quad {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    Uint8 alpha;
    SDL_BlendMode blend;
};

// The frame the engine's Renderer draws, item for item, with the same calls.
void DrawFrame(SDL_Renderer* r, const std::vector<Quad>& quads) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const float ppu = std::min(w / 1080.0f, h / 1920.0f);
    const SDL_Rect view{static_cast<int>(std::lround((w - 1080 * ppu) / 2)),
                        static_cast<int>(std::lround((h - 1920 * ppu) / 2)), static_cast<int>(std::lround(1080 * ppu)),
                        static_cast<int>(std::lround(1920 * ppu))};
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 13, 15, 20, 255);
    SDL_RenderFillRect(r, &view);
    SDL_RenderSetClipRect(r, &view);
    for (const Quad& q : quads) {
        SDL_SetTextureColorMod(q.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(q.texture, q.alpha);
        SDL_SetTextureBlendMode(q.texture, q.blend);
        if (q.angle == 0) {
            SDL_RenderCopyF(r, q.texture, nullptr, &q.dst);
        } else {
            const SDL_FPoint centre{q.dst.w / 2, q.dst.h / 2};
            SDL_RenderCopyExF(r, q.texture, nullptr, &q.dst, q.angle, &centre, SDL_FLIP_NONE);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

SDL_Texture* Load(SDL_Renderer* r, const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// The benchmark scene at the window's 540 x 960 (half a pixel per unit, centre 270, 480).
std::vector<Quad> BuildQuads(SDL_Renderer* r, const std::string& dir, int count, std::vector<SDL_Texture*>& owned) {
    const float ppu = 0.5f, cx = 270, cy = 480;
    SDL_Texture* tex[kArtCount];
    for (int i = 0; i < kArtCount; ++i) owned.push_back(tex[i] = Load(r, dir + "/art/" + kArt[i].name + ".png"));
    std::vector<Quad> world, group;
    for (const SpriteSpec& s : Sprites(count)) {
        const ArtSpec& a = kArt[s.art];
        const float w = a.width * s.scale * ppu, h = a.height * s.scale * ppu;
        Quad q{tex[s.art],
               {cx + s.x * ppu - w / 2, cy - s.y * ppu - h / 2, w, h},
               -s.rotation,
               static_cast<Uint8>(std::lround(s.alpha * (s.inGroup ? kGroupAlpha : 1) * 255)),
               s.additive && !s.inGroup ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND};
        (s.inGroup ? group : world).push_back(q);
    }
    world.insert(world.end(), group.begin(), group.end());
    TTF_Font* font = TTF_OpenFont((dir + "/fonts/DejaVuSans.ttf").c_str(), static_cast<int>(kTextSize * ppu));
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, kText, SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(kTextW * ppu));
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        owned.push_back(t);
        world.push_back({t,
                         {std::round(cx + kTextX * ppu - s->w / 2.0f), std::round(cy - kTextY * ppu - s->h / 2.0f),
                          static_cast<float>(s->w), static_cast<float>(s->h)},
                         0,
                         255,
                         SDL_BLENDMODE_BLEND});
        SDL_FreeSurface(s);
        TTF_CloseFont(font);
    }
    return world;
}

// A full-window opaque picture (a soft gradient, like a backdrop) and `count` turning sprites.
struct LiveScene {
    SDL_Texture* backdrop = nullptr;
    std::vector<Quad> sprites;
};

LiveScene BuildLive(SDL_Renderer* r, const std::string& dir, int count, std::vector<SDL_Texture*>& owned) {
    LiveScene scene;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = Argb(255, 40 + x / 6, 30 + y / 12, 60);
    owned.push_back(scene.backdrop = SDL_CreateTextureFromSurface(r, s));
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(scene.backdrop, SDL_BLENDMODE_NONE);
    SDL_Texture* needle = Load(r, dir + "/art/" + kArt[1].name + ".png");
    owned.push_back(needle);
    for (int i = 0; i < count; ++i)
        scene.sprites.push_back({needle, {190.0f + 20 * i, 300.0f + 40 * i, 160, 24}, 0, 255, SDL_BLENDMODE_BLEND});
    return scene;
}

void DrawLive(SDL_Renderer* r, LiveScene& scene) {
    SDL_RenderCopy(r, scene.backdrop, nullptr, nullptr);
    for (Quad& q : scene.sprites) {
        q.angle += 1;
        SDL_SetTextureAlphaMod(q.texture, q.alpha);
        SDL_SetTextureBlendMode(q.texture, q.blend);
        const SDL_FPoint centre{q.dst.w / 2, q.dst.h / 2};
        SDL_RenderCopyExF(r, q.texture, nullptr, &q.dst, q.angle, &centre, SDL_FLIP_NONE);
    }
}

void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
}

// The window's frame cap: sleep what is left of 1/60 s, as the engine's FramePacer does.
void Pace(int64_t frameStart) {
    const double remaining = 1.0 / 60 - (MonotonicNs() - frameStart) / 1e9;
    if (remaining > 0.002) SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--make-art") return MakeArt(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s --make-art DIR | startup|frames|idle|live DIR [N|SECONDS] [SPRITES]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1], dir = argv[2];
#ifdef ECTO_BARE_LINKS_MIXER
    if (!Mix_Linked_Version()) return 1;  // keeps the library linked
    if (mode == "mix") return BareMix(dir, argc > 3 ? std::atof(argv[3]) : 5);
#endif
    const double amount = argc > 3 ? std::atof(argv[3]) : 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Ectometer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    const Uint32 vsync = mode == "frames" ? 0 : SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!r) r = SDL_CreateRenderer(window, -1, vsync);
    if (!window || !r) return 1;
    if (mode == "info") {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        std::printf("renderer %s%s\n", info.name, info.flags & SDL_RENDERER_PRESENTVSYNC ? " (vsync)" : "");
        return 0;
    }
    if (mode == "startup") {
        PumpEvents();
        std::vector<Quad> none;
        DrawFrame(r, none);
        SDL_RenderPresent(r);
        Report("startup", MonotonicNs(), 0, 1);
        return 0;
    }
    TTF_Init();
    std::vector<SDL_Texture*> owned;
    const bool live = mode == "live";
    std::vector<Quad> quads =
        live ? std::vector<Quad>{} : BuildQuads(r, dir, mode == "frames" ? kSpriteCount : kIdleSpriteCount, owned);
    long frameIndex = 0;
    LiveScene liveScene = live ? BuildLive(r, dir, argc > 4 ? std::max(0, std::atoi(argv[4])) : 1, owned) : LiveScene{};
    auto frame = [&] {
        const int64_t start = MonotonicNs();
        PumpEvents();
        // The frame benchmark moves every world sprite half a pixel each frame, so every frame
        // is drawn anew (the engine skips frames that show nothing new).
        if (mode == "frames")
            for (int i = 0; i < kSpriteCount - kGroupCount; ++i) quads[i].dst.x += (frameIndex % 2 ? -0.5f : 0.5f);
        ++frameIndex;
        if (live)
            DrawLive(r, liveScene);
        else
            DrawFrame(r, quads);
        SDL_RenderPresent(r);
        if (mode != "frames") Pace(start);
    };
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    const int64_t cpu0 = ProcessCpuNs(), wall0 = MonotonicNs();
    long frames = 0;
    if (mode == "frames") {
        frames = static_cast<long>(amount > 0 ? amount : 600);
        for (long i = 0; i < frames; ++i) frame();
    } else {
        const double seconds = amount > 0 ? amount : 5;
        while (MonotonicNs() - wall0 < static_cast<int64_t>(seconds * 1e9)) {
            frame();
            ++frames;
        }
    }
    Report(mode.c_str(), ProcessCpuNs() - cpu0, MonotonicNs() - wall0, frames);
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    return 0;
}
