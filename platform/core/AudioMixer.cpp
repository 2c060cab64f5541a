/*
 * Mixes 16-bit stereo sounds into a float bus, limits it and, on request, converts it back to 16
 * bits. A voice holds one track; stopping or replacing its sound moves the track to a fixed pool
 * of tails, where it fades out while the voice is free again. Gains are ramps advanced frame by
 * frame: volume and duck per track, then a master for holding everything. These methods take no
 * lock, so calls from different threads must be serialized by the caller.
 */
#include "platform/core/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ecto {

namespace {
constexpr std::size_t kTails = 24;
constexpr float kFromInt16 = 1.0f / 32768.0f;
}  // namespace

// Starts from the current value, so a new goal in mid-ramp causes no jump: from 1 to 0 over 4
// frames the step is -0.25. Zero frames sets the goal at once.
void AudioMixer::Ramp::To(float goal, std::uint32_t frames) {
    target = goal;
    if (frames == 0 || goal == value) {
        value = goal;
        left = 0;
        return;
    }
    left = frames;
    step = (goal - value) / static_cast<float>(frames);
}

AudioMixer::AudioMixer(int sampleRate, BusLimiter::Settings bus)
    : _rate(sampleRate), _limiter(sampleRate, bus), _tails(kTails), _bus(2 * kMaxFrames, 0.0f) {
    _voices.reserve(64);
}

std::uint32_t AudioMixer::Frames(float seconds) const {
    return static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(_rate)));
}

void AudioMixer::ToTail(Track& track) {
    if (!track.playing) {
        track = Track{};
        return;
    }
    // A free tail, else the one nearest its end (cut short: the rarest of cases).
    Track* tail = nullptr;
    for (Track& t : _tails)
        if (!t.playing) {
            tail = &t;
            break;
        }
    // Tails are all fading to zero, so the fewest frames left marks the one closest to silence.
    if (!tail)
        tail = &*std::min_element(_tails.begin(), _tails.end(),
                                  [](const Track& a, const Track& b) { return a.volume.left < b.volume.left; });
    *tail = std::move(track);
    // Makes MixTrack end the track once the fade settles; without it a looping sound would run on
    // silently and hold its tail.
    tail->ending = true;
    tail->volume.To(0.0f, Frames(kFadeOutSeconds));
    // The move leaves the playing flag set, so without this reset the voice would still count as
    // playing.
    track = Track{};
}

// Leaves at most kStackAudible - 1 others audible, which makes room for `except`, the sound just
// started. With a limit of 3 and three others playing, the oldest is ducked. A ducked track has
// target 0 and is skipped on the next pass, so the loop ends.
void AudioMixer::DuckOldest(int stack, const Track* except) {
    if (stack == 0) return;
    for (;;) {
        int audible = 0;
        Track* oldest = nullptr;
        for (Track& t : _voices) {
            if (&t == except || !t.playing || t.stack != stack || t.duck.target == 0.0f) continue;
            ++audible;
            if (!oldest || t.started < oldest->started) oldest = &t;
        }
        if (audible < kStackAudible || !oldest) return;
        oldest->duck.To(0.0f, Frames(kDuckSeconds));
    }
}

void AudioMixer::Play(int voice, Sound sound, float volume, bool loop, int stack) {
    assert(voice >= 0 && "voices are numbered from 0");
    if (voice >= static_cast<int>(_voices.size())) _voices.resize(static_cast<std::size_t>(voice) + 1);
    Track& track = _voices[static_cast<std::size_t>(voice)];
    ToTail(track);
    // The old sound is already on its way out, so playing an empty sound acts as a stop.
    if (!sound.frames || sound.count == 0) return;
    track.sound = std::move(sound);
    track.loop = loop;
    track.playing = true;
    track.stack = stack;
    track.started = ++_starts;
    // A loop fades in from silence; a one-shot starts at full volume, so its first samples are not
    // softened.
    track.volume.value = loop ? 0.0f : volume;
    track.volume.To(volume, loop ? Frames(kLoopFadeInSeconds) : 0);
    DuckOldest(stack, &track);
}

void AudioMixer::Stop(int voice) {
    if (voice < 0 || voice >= static_cast<int>(_voices.size())) return;
    ToTail(_voices[static_cast<std::size_t>(voice)]);
}

void AudioMixer::StopAll() {
    for (Track& t : _voices) ToTail(t);
}

void AudioMixer::SetHeld(bool held) {
    if (held == _held) return;
    _held = held;
    _master.To(held ? 0.0f : 1.0f, Frames(held ? kFadeOutSeconds : kLoopFadeInSeconds));
}

void AudioMixer::SetVolume(int voice, float volume) {
    if (voice < 0 || voice >= static_cast<int>(_voices.size())) return;
    Track& track = _voices[static_cast<std::size_t>(voice)];
    if (track.playing) track.volume.To(volume, Frames(kRampSeconds));
}

// False as soon as a voice is stopped, even while its tail is still heard; Sounding counts the
// tails too.
bool AudioMixer::IsPlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(_voices.size()) && _voices[static_cast<std::size_t>(voice)].playing;
}

std::size_t AudioMixer::Sounding() const {
    std::size_t n = 0;
    for (const Track& t : _voices) n += t.playing ? 1 : 0;
    for (const Track& t : _tails) n += t.playing ? 1 : 0;
    return n;
}

void AudioMixer::MixTrack(Track& track, float* bus, std::size_t frames) {
    const std::int16_t* data = track.sound.frames;
    const std::size_t count = track.sound.count;
    std::size_t at = track.position;
    for (std::size_t i = 0; i < frames; ++i) {
        // Tested before reading, so a one-shot that ends exactly with the buffer is marked
        // finished on the next mix.
        if (at >= count) {
            if (!track.loop) {
                track.playing = false;
                break;
            }
            at = 0;
        }
        const float gain = track.volume.Next() * track.duck.Next() * kFromInt16;
        bus[2 * i] += gain * static_cast<float>(data[2 * at]);
        bus[2 * i + 1] += gain * static_cast<float>(data[2 * at + 1]);
        ++at;
        if (track.ending && track.volume.Settled()) {
            track.playing = false;  // faded out
            break;
        }
    }
    track.position = at;
    // A ducked voice is silent but runs on to its end, as if it were heard.
}

void AudioMixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    // Tracks are skipped only after the master fade is done; until then positions still advance,
    // so the fade is heard on moving sound.
    const bool silent = _held && _master.Settled();  // faded out: every voice holds where it is
    if (!silent) {
        for (Track& t : _voices)
            if (t.playing) MixTrack(t, stereo, frames);
        for (Track& t : _tails)
            if (t.playing) MixTrack(t, stereo, frames);
        if (!_master.Settled())
            for (std::size_t i = 0; i < frames; ++i) {
                const float gain = _master.Next();
                stereo[2 * i] *= gain;
                stereo[2 * i + 1] *= gain;
            }
    }
    _limiter.Process(stereo, frames);
}

void AudioMixer::Mix(std::int16_t* stereo, std::size_t frames) {
    while (frames > 0) {
        // _bus has room for kMaxFrames stereo frames, so longer requests are mixed in pieces.
        const std::size_t n = std::min(frames, kMaxFrames);
        Mix(_bus.data(), n);
        // A full-scale 1.0 becomes 32768, one more than 16 bits hold, so it is clamped to 32767;
        // -1.0 fits as -32768.
        for (std::size_t i = 0; i < 2 * n; ++i)
            stereo[i] = static_cast<std::int16_t>(std::lround(std::clamp(_bus[i] * 32768.0f, -32768.0f, 32767.0f)));
        stereo += 2 * n;
        frames -= n;
    }
}

}  // namespace ecto
