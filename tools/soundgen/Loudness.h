#pragma once
// Loudness as a listener hears it (EBU R128, through libebur128), in LUFS, for a mono clip at
// the synthesiser's rate. An effect is shorter than the 400 ms blocks that the integrated
// measure gates, so its loudness is taken over its own length; every other clip's is the
// integrated loudness. Silence (or an empty clip) reads as kSilence.
#include <cstddef>

#include "sound/SoundTable.h"
#include "tools/soundgen/Dsp.h"

namespace ecto::soundgen {

// What every clip is mastered to (tools/soundgen/README.md lists them): the loudness of its
// level, with its peaks under kPeakCeiling, where the app's mix starts to limit, so a clip alone
// passes the mix untouched; and at least kSmallSpeakerShare of its energy above 200 Hz, which
// small speakers play (see CarryLowsUp).
inline constexpr double kPeakCeiling = 0.794;  // -2 dBFS
inline constexpr double kSmallSpeakerShare = 0.5;
constexpr double TargetLoudness(SoundLevel level) {
    switch (level) {
        case SoundLevel::Effect:
            return -13.0;
        case SoundLevel::Background:
            return -21.0;
        case SoundLevel::Snippet:
            return -15.0;
        case SoundLevel::Noise:
            return -17.0;
    }
    return -13.0;
}

inline constexpr double kSilence = -120.0;

enum class LoudnessSpan {
    WholeClip,   // ungated, over the clip's length: one-shot effects
    Integrated,  // gated, EBU R128's programme loudness: loops, snippets, noises
};

inline LoudnessSpan SpanOf(SoundKind kind) {
    return kind == SoundKind::Effect ? LoudnessSpan::WholeClip : LoudnessSpan::Integrated;
}

double Loudness(const double* samples, std::size_t count, LoudnessSpan span);
inline double Loudness(const Buffer& clip, LoudnessSpan span) { return Loudness(clip.data(), clip.size(), span); }

}  // namespace ecto::soundgen
