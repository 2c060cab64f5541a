#pragma once
// The app's sounds, one recipe each. To add a sound, write a function `Buffer Name(RenderContext&)`
// in Recipes.cpp and add one row for it to the table at the bottom of that file.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace ecto::soundgen {

enum class SoundKind {
    Effect,  // plays once: starts and ends in silence, peaks at -1 dBFS
    Loop,    // repeats seamlessly, peaks at -6 dBFS so it sits under the effects
};

// What a recipe works with: the clip's length and a generator seeded from the sound's name, so
// every build renders the same samples.
struct RenderContext {
    double seconds;  // the clip's length; for a loop, its period
    SoundKind kind;
    Rng rng;

    // Samples the finished clip must have.
    std::size_t Count() const { return SampleCount(seconds); }
    // Samples a continuous loop renders before CrossfadeLoop(buffer, Count()) closes it.
    std::size_t CountWithOverhang() const { return Count() + SampleCount(kOverhangSeconds); }
    // A loop's periodic parts use whole cycles per loop so the seam meets in phase.
    double Fit(double hz) const { return kind == SoundKind::Loop ? FitToLoop(hz, seconds) : hz; }

    static constexpr double kOverhangSeconds = 0.3;
};

using RecipeFunction = Buffer (*)(RenderContext& context);

struct SoundRecipe {
    std::string_view name;  // file name without ".wav", as the app asks for it
    SoundKind kind;
    double seconds;
    RecipeFunction render;
};

std::span<const SoundRecipe> AllRecipes();

// Renders one recipe and masters it: DC removed, edges faded (effects), peak normalised.
std::vector<float> RenderSound(const SoundRecipe& recipe);

}  // namespace ecto::soundgen
