#pragma once
// Every clip the app plays: its name, as callers ask for it and as its file is called, and its
// kind. The sound tool renders one recipe per row (tools/soundgen), the main scene's sound
// library loads one clip per row, and the detectors name their clips through SoundNamed, which
// refuses at compile time a name that has no row. A new clip is one row here plus its recipe.
//
// Plain C++20 with no app includes: the build-time sound tool reads it too, and CMake reads the
// file names from the rows (each row on its own line, starting with {"NAME", SoundKind::).
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

namespace ecto {

enum class SoundKind {
    Effect,  // plays once: starts and ends in silence
    Loop,    // repeats for as long as it plays: its end must run into its start without a click
};

// What a clip is mastered as: each has a loudness target of its own (tools/soundgen/README.md),
// and the radio's snippets, which pile up as the wheel turns, share one stack in the mix.
enum class SoundLevel {
    Effect,      // beeps, clicks and switches: clear over everything else
    Background,  // the hums under a skin while it is on
    Snippet,     // the radio's voices and music
    Noise,       // the radio's paranormal noises
};

struct SoundRow {
    std::string_view name;
    SoundKind kind;
    SoundLevel level;
};

// clang-format off
inline constexpr SoundRow kSoundTable[] = {
    {"emf_on_sound", SoundKind::Effect, SoundLevel::Effect},
    {"emf_off_sound", SoundKind::Effect, SoundLevel::Effect},
    {"emf_bg_sound", SoundKind::Loop, SoundLevel::Background},
    {"emf_bip1_sound", SoundKind::Effect, SoundLevel::Effect},
    {"sovietswitch1", SoundKind::Effect, SoundLevel::Effect},
    {"sovietswitch2", SoundKind::Effect, SoundLevel::Effect},
    {"soviet_beep_0", SoundKind::Effect, SoundLevel::Effect},
    {"soviet_beep_1", SoundKind::Effect, SoundLevel::Effect},
    {"soviet_beep_2", SoundKind::Effect, SoundLevel::Effect},
    {"background_SPE", SoundKind::Loop, SoundLevel::Background},
    {"spe_beep_0", SoundKind::Effect, SoundLevel::Effect},
    {"spe_beep_1", SoundKind::Effect, SoundLevel::Effect},
    {"background_radio", SoundKind::Loop, SoundLevel::Background},
    {"wheel", SoundKind::Effect, SoundLevel::Effect},
    {"radio_1", SoundKind::Effect, SoundLevel::Snippet},
    {"radio_2", SoundKind::Effect, SoundLevel::Snippet},
    {"radio_3", SoundKind::Effect, SoundLevel::Snippet},
    {"radio_4", SoundKind::Effect, SoundLevel::Snippet},
    {"noise_1", SoundKind::Loop, SoundLevel::Noise},
    {"noise_2", SoundKind::Loop, SoundLevel::Noise},
    {"noise_3", SoundKind::Loop, SoundLevel::Noise},
    {"noise_4", SoundKind::Loop, SoundLevel::Noise},
    {"noise_5", SoundKind::Loop, SoundLevel::Noise},
    {"noise_6", SoundKind::Loop, SoundLevel::Noise},
    {"noise_7", SoundKind::Loop, SoundLevel::Noise},
    {"noise_8", SoundKind::Loop, SoundLevel::Noise},
    {"noise_9", SoundKind::Loop, SoundLevel::Noise},
    {"noise_10", SoundKind::Loop, SoundLevel::Noise},
    {"noise_11", SoundKind::Loop, SoundLevel::Noise},
    {"noise_12", SoundKind::Loop, SoundLevel::Noise},
    {"noise_13", SoundKind::Loop, SoundLevel::Noise},
    {"noise_14", SoundKind::Loop, SoundLevel::Noise},
    {"noise_15", SoundKind::Loop, SoundLevel::Noise},
};
// clang-format on

inline constexpr std::span<const SoundRow> AllSounds() { return kSoundTable; }

// The index of the row named `name`, or the table's size when there is none. (An index, not a
// pointer: some compilers cannot compare pointers in a constant expression under sanitizers.)
constexpr std::size_t SoundIndex(std::string_view name) {
    std::size_t i = 0;
    while (i < std::size(kSoundTable) && kSoundTable[i].name != name) ++i;
    return i;
}

// The row named `name`, or nullptr.
constexpr const SoundRow* FindSoundRow(std::string_view name) {
    const std::size_t i = SoundIndex(name);
    return i < std::size(kSoundTable) ? &kSoundTable[i] : nullptr;
}

// Each name has one row: the library, the files and the recipes are keyed by it.
constexpr bool SoundNamesAreUnique() {
    for (std::size_t i = 0; i < std::size(kSoundTable); ++i)
        for (std::size_t j = i + 1; j < std::size(kSoundTable); ++j)
            if (kSoundTable[i].name == kSoundTable[j].name) return false;
    return true;
}
static_assert(SoundNamesAreUnique(), "two rows of the sound table share a name");

namespace detail {
// Not constexpr on purpose: reaching it while SoundNamed is evaluated stops the compile.
inline void NoSuchSoundInTheTable() {}
}  // namespace detail

// The row named `name`; a name without a row is a compile error, not a silent missing sound.
consteval const SoundRow& SoundRowNamed(std::string_view name) {
    const std::size_t i = SoundIndex(name);
    if (i == std::size(kSoundTable)) detail::NoSuchSoundInTheTable();
    return kSoundTable[i];
}
// The name itself, checked against the table: `const std::string kBeep{SoundNamed("emf_bip1_sound")};`
consteval std::string_view SoundNamed(std::string_view name) { return SoundRowNamed(name).name; }

}  // namespace ecto
