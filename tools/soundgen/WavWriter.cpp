/*
 * Builds a complete WAV image in memory, then puts it on disk in a single write. The Put helpers
 * append to one growing byte vector, so the order of calls in Encode is the file layout: a 44-byte
 * header, then the samples. Sizes are computed before anything is appended, because the header
 * states them ahead of the data.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string_view>

namespace ecto::soundgen {
namespace {

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(std::span<const float> samples) {
    constexpr std::uint16_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
    // Two bytes per sample: 44100 samples give 88200 data bytes, a RIFF size of 88236 and a file
    // of 88244 bytes.
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and size field before it, 8 of the 44 header bytes.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, kChannels);
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * kBlockAlign);
    PutU16(out, kBlockAlign);
    PutU16(out, kBits);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float x : samples) {
        // Scaling by 32767 keeps both ends in range and symmetric: -1 becomes -32767, and 0.5
        // gives 16383.5, which rounds to 16384.
        long q = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

bool WavWriter::Write(const std::filesystem::path& path, std::span<const float> samples) {
    std::vector<std::uint8_t> bytes = Encode(samples);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches an error that appears at that
    // point.
    file.close();
    if (!file) {
        std::cerr << "ecto_soundgen: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

}  // namespace ecto::soundgen
