#pragma once
// Writes the synthesiser's clips as the app loads them: RIFF/WAVE, 16-bit PCM, mono, 44.1 kHz.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace ecto::soundgen {

class WavWriter {
public:
    static constexpr std::uint32_t kSampleRate = 44100;

    // The whole file in memory; samples are clamped to [-1, 1] and rounded to 16 bits.
    static std::vector<std::uint8_t> Encode(std::span<const float> samples);
    // Writes the file; on failure logs one line and returns false.
    static bool Write(const std::filesystem::path& path, std::span<const float> samples);
};

}  // namespace ecto::soundgen
