/*
 * Simulates playback by time alone, with a pool of voices and a cache of clips by name. LoadClip
 * gets a clip's length from WavSeconds, Play copies it into a voice, and Advance counts it down
 * until IsPlaying turns false. A voice is known to callers by its index in _voices, so closed
 * slots are reused and never erased.
 */
#include "platform/core/HeadlessAudio.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace ecto {

// Divides the data chunk's declared size by the byte rate without reading the samples: 176400
// bytes at 88200 bytes per second give 2.0.
double HeadlessAudio::WavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return -1;
    uint32_t byteRate = 0;
    // Walk the chunks: "fmt " gives the byte rate, "data" the length.
    for (int guard = 0; guard < 64; ++guard) {
        char head[8];
        if (!in.read(head, 8)) return -1;
        // Little-endian. The casts stop a signed char from spreading its sign bit over the other
        // bytes.
        uint32_t size = static_cast<uint8_t>(head[4]) | static_cast<uint8_t>(head[5]) << 8 |
                        static_cast<uint8_t>(head[6]) << 16 |
                        static_cast<uint32_t>(static_cast<uint8_t>(head[7])) << 24;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byteRate = fmt[8] | fmt[9] << 8 | fmt[10] << 16 | static_cast<uint32_t>(fmt[11]) << 24;
            // Skips what is left of the chunk plus the pad byte after an odd size: 18 skips 2, and
            // 17 skips 1 + 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A data chunk met before the format has no rate yet, so it fails here instead of
            // dividing by zero.
            return byteRate ? static_cast<double>(size) / byteRate : -1;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

std::shared_ptr<AudioClip> HeadlessAudio::LoadClip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    double seconds = WavSeconds(_root + "/sounds/" + std::string(name) + ".wav");
    if (seconds >= 0) {
        clip = std::make_shared<AudioClip>();
        clip->name = std::string(name);
        clip->seconds = seconds;
    }
    // A failed load is cached as null too, so the file is not tried again until SetAssetRoot
    // clears the map.
    _clips.emplace(std::string(name), clip);
    return clip;
}

int HeadlessAudio::OpenVoice() {
    for (size_t i = 0; i < _voices.size(); ++i)
        if (!_voices[i].open) {
            _voices[i] = Voice{};
            _voices[i].open = true;
            return static_cast<int>(i);
        }
    _voices.emplace_back().open = true;
    return static_cast<int>(_voices.size() - 1);
}

void HeadlessAudio::CloseVoice(int voice) {
    // Resetting the slot also drops its hold on the clip.
    if (voice >= 0 && voice < static_cast<int>(_voices.size())) _voices[voice] = Voice{};
}

void HeadlessAudio::Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(_voices.size()) || !clip) return;
    Voice& v = _voices[voice];
    v.playing = true;
    v.loop = loop;
    v.volume = volume;
    v.clip = clip;
    v.remaining = clip->seconds;
}

void HeadlessAudio::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(_voices.size())) _voices[voice].playing = false;
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(_voices.size())) _voices[voice].volume = volume;
}

bool HeadlessAudio::IsPlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(_voices.size()) && _voices[voice].playing;
}

void HeadlessAudio::Advance(float dt) {
    for (Voice& v : _voices) {
        // A looping voice never runs down; it plays until it is stopped, closed or given a
        // one-shot.
        if (!v.playing || v.loop) continue;
        v.remaining -= dt;
        // The small tolerance keeps a rounding remainder from costing one more frame.
        if (v.remaining <= 1e-9) v.playing = false;
    }
}

}  // namespace ecto
