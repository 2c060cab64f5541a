#include "tools/soundgen/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ecto::soundgen {

namespace {
// Energy over the clip followed by silence to a whole number of 400 ms momentary blocks, block
// after block without overlap (the weighting filters run on through), set back to the clip's own
// length: the clip's loudness while it sounds, with nothing gated away.
double WholeClip(ebur128_state* state, const double* samples, std::size_t count) {
    const std::size_t block = static_cast<std::size_t>(0.4 * kSampleRate);
    const std::size_t blocks = (count + block - 1) / block;
    std::vector<double> chunk(block);
    double energy = 0.0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t from = b * block, n = std::min(block, count - from);
        std::copy(samples + from, samples + from + n, chunk.begin());
        std::fill(chunk.begin() + static_cast<long>(n), chunk.end(), 0.0);
        ebur128_add_frames_double(state, chunk.data(), block);
        double lufs = -HUGE_VAL;
        if (ebur128_loudness_momentary(state, &lufs) != EBUR128_SUCCESS) return -HUGE_VAL;
        if (std::isfinite(lufs)) energy += std::pow(10.0, (lufs + 0.691) / 10.0);
    }
    if (energy <= 0.0) return -HUGE_VAL;
    // Mean energy over the clip's own samples rather than over the padded blocks.
    return -0.691 + 10.0 * std::log10(energy * static_cast<double>(block) / static_cast<double>(count));
}
}  // namespace

double Loudness(const double* samples, std::size_t count, LoudnessSpan span) {
    if (count == 0) return kSilence;
    ebur128_state* state = ebur128_init(1, static_cast<unsigned long>(kSampleRate),
                                        span == LoudnessSpan::Integrated ? EBUR128_MODE_I : EBUR128_MODE_M);
    if (!state) return kSilence;
    double lufs = -HUGE_VAL;
    if (span == LoudnessSpan::WholeClip) {
        lufs = WholeClip(state, samples, count);
    } else {
        ebur128_add_frames_double(state, samples, count);
        ebur128_loudness_global(state, &lufs);
    }
    ebur128_destroy(&state);
    return std::isfinite(lufs) && lufs > kSilence ? lufs : kSilence;
}

}  // namespace ecto::soundgen
