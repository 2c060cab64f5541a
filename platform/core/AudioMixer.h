#pragma once
// The app's own mixer: voices of 16-bit stereo clips summed in float on a master bus that has
// headroom and a soft limiter (BusLimiter), so the mix never reaches full scale however many
// voices pile up, while a single clip passes as it was mastered.
//
// What a listener would otherwise hear as clicks is smoothed here:
//   - a stopped voice (or one started anew over its old sound) fades out over kFadeOutSeconds
//     on a tail of its own, so the voice is free for its next sound at once;
//   - a loop fades in over kLoopFadeInSeconds (a loop's first sample is not silence);
//   - volume changes ramp over kRampSeconds, and a hold of the whole mix fades it out and in;
//   - voices on one stack (clips that pile up when started in quick succession) keep only the
//     newest kStackAudible audible: the oldest is ducked out over kDuckSeconds, and still counts
//     as playing until its end.
//
// Not thread-aware: the owner calls Mix from its audio callback and everything else from the
// main thread, under one lock. Mix never allocates and never releases a clip: sounds that ended
// keep their `keep` reference until the main thread's next call replaces it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/BusLimiter.h"

namespace ecto {

class AudioMixer {
public:
    static constexpr float kFadeOutSeconds = 0.006f;
    static constexpr float kLoopFadeInSeconds = 0.03f;
    static constexpr float kRampSeconds = 0.005f;
    static constexpr float kDuckSeconds = 0.15f;
    static constexpr int kStackAudible = 3;
    static constexpr std::size_t kMaxFrames = 4096;  // per internal block; Mix takes any count

    // A clip's interleaved stereo frames, kept alive by `keep` while any voice or tail plays it.
    struct Sound {
        std::shared_ptr<const void> keep;
        const std::int16_t* frames = nullptr;
        std::size_t count = 0;
    };

    explicit AudioMixer(int sampleRate, BusLimiter::Settings bus = {});

    void Play(int voice, Sound sound, float volume, bool loop, int stack = 0);
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    bool IsPlaying(int voice) const;
    // Fades every voice out (as Stop does) and forgets them.
    void StopAll();
    // The app in the background: the whole mix fades out over kFadeOutSeconds and then holds
    // where it is (no voice moves on) until released, when it fades back in and carries on.
    void SetHeld(bool held);

    // Audio callback side: `frames` interleaved stereo frames, limited.
    void Mix(float* stereo, std::size_t frames);
    void Mix(std::int16_t* stereo, std::size_t frames);

    int SampleRate() const { return _rate; }
    std::size_t Sounding() const;  // voices and tails still making sound (tests, benchmarks)

private:
    // A linear ramp towards a target over a number of frames.
    struct Ramp {
        float value = 1, target = 1, step = 0;
        std::uint32_t left = 0;
        void To(float goal, std::uint32_t frames);
        float Next() {
            if (left == 0) return value;
            value = --left == 0 ? target : value + step;
            return value;
        }
        bool Settled() const { return left == 0; }
    };
    struct Track {
        Sound sound;
        std::size_t position = 0;
        bool loop = false, playing = false, ending = false;  // ending: fading out to its end
        int stack = 0;
        std::uint64_t started = 0;
        Ramp volume, duck;
    };

    void MixTrack(Track& track, float* bus, std::size_t frames);
    void ToTail(Track& track);
    void DuckOldest(int stack, const Track* except);
    std::uint32_t Frames(float seconds) const;

    int _rate;
    BusLimiter _limiter;
    std::vector<Track> _voices;
    std::vector<Track> _tails;  // stopped sounds fading out; a fixed set
    std::vector<float> _bus;
    std::uint64_t _starts = 0;
    bool _held = false;
    Ramp _master;
};

}  // namespace ecto
