#pragma once
// The app's sounds, one recipe each for every row of the sound table (sound/SoundTable.h), which
// gives each sound its name and kind. To add a sound, add its row there, write a function
// `Buffer Name(RenderContext&)` in Recipes.cpp and add its recipe row to the table at the bottom
// of that file; the build refuses a table row without a recipe and a recipe without a row.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "sound/SoundTable.h"
#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Loudness.h"

namespace ecto::soundgen {

// Effects play once and start and end in silence; loops repeat seamlessly. Each clip is mastered
// to the loudness of its level (SoundLevel, in the sound table) with its peaks under
// kPeakCeiling, where the app's mix starts to limit, so one clip alone is never touched there.
using ecto::SoundKind;
using ecto::SoundLevel;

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
    std::string_view name;  // the sound table's name: the file name without ".wav"
    double seconds;
    RecipeFunction render;

    SoundKind Kind() const { return FindSoundRow(name)->kind; }  // every recipe has its row
};

std::span<const SoundRecipe> AllRecipes();

// Renders one recipe and masters it: DC removed, edges faded (effects), lows carried up,
// loudness set to its level's target, a loop's start placed.
std::vector<float> RenderSound(const SoundRecipe& recipe);

}  // namespace ecto::soundgen
