#pragma once
// The benchmark's scene as plain numbers, shared by the engine program (which builds scene
// objects from it) and the bare SDL program (which draws the same pictures with the same SDL
// calls from it), so both draw exactly the same thing. No SDL and no engine in here.
#include <cstdint>
#include <vector>

namespace ecto::bench {

struct ArtSpec {
    const char* name;  // art path: <assets>/art/<name>.png
    int width, height;
};
// Pictures the bare program writes for both (see SdlBenchBare.cpp, --make-art).
inline constexpr ArtSpec kArt[] = {
    {"bench/disc", 96, 96}, {"bench/bar", 160, 24}, {"bench/tile", 64, 64}, {"bench/glow", 128, 128}};
inline constexpr int kArtCount = 4;

struct SpriteSpec {
    int art;         // index into kArt
    float x, y;      // centre, reference units
    float rotation;  // degrees, counter-clockwise
    float alpha;
    float scale;
    bool additive;
    bool inGroup;  // a UI image under the opacity group, drawn after the world sprites
};

inline constexpr float kGroupAlpha = 0.6f;
inline constexpr int kGroupCount = 10;
inline constexpr const char* kText = "EMF 2.5 mG";
inline constexpr float kTextSize = 80;                                        // units
inline constexpr float kTextX = 0, kTextY = 780, kTextW = 800, kTextH = 120;  // its rectangle

// `count` sprites, the same on every call: every third turned, every fourth faded, every
// tenth an additive glow, the last kGroupCount in the opacity group.
inline std::vector<SpriteSpec> Sprites(int count) {
    std::vector<SpriteSpec> out;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
        SpriteSpec s{};
        s.art = i % kArtCount;
        s.x = -480 + 960 * next();
        s.y = -880 + 1760 * next();
        s.rotation = i % 3 == 0 ? static_cast<float>((i * 37) % 360) : 0;
        s.alpha = i % 4 == 0 ? 0.5f : 1;
        s.scale = 0.75f + 0.5f * next();
        s.additive = i % 10 == 0;
        s.inGroup = i >= count - kGroupCount;
        if (s.inGroup) s.rotation = 0;
        out.push_back(s);
    }
    return out;
}

}  // namespace ecto::bench
