#pragma once
// Audio through SDL2_mixer: the window's sound card, or SDL's dummy driver in tests.
//
// Implemented:
//   - clips "<asset root>/sounds/<name>.wav" loaded once by name (Mix_LoadWAV, converted to the
//     device's 16-bit stereo at 44.1 kHz) and shared
//   - the mix is the app's own (platform/core/AudioMixer), run from SDL_mixer's music hook in
//     the audio callback: a float master bus with a soft limiter, so stacked voices never clip;
//     fades on stop, on a loop's start and on volume changes, so nothing clicks; stacks of
//     clips that pile up keep only their newest few audible
//   - any number of voices, volume 0..1, one-shots and endless loops, play state from the mix
//   - failures (no device, a missing or broken clip) log one line each and never stop the app;
//     a clip that failed once is not retried
//   - deferred decoding (the browser, where decoding every clip at start holds back the first
//     frame): LoadClip only checks that the file is there and queues the clip; DecodePending
//     decodes the queue a few at a time once frames are on screen, and a clip asked to play
//     before its turn is decoded there and then, so no sound is lost. A deferred clip's
//     seconds stay 0 until it is decoded. A clip whose file is still to arrive (the browser's
//     later asset packages) waits in the queue, unlogged, until it is there; played before
//     that, it is silent.
// Missing:
//   - no pause of all sound on its own: the app decides what a pause notice silences
//   - no streaming music (every clip is decoded into memory), no panning or effects
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioDevice.h"
#include "platform/core/AudioMixer.h"
#include "platform/core/VoiceTable.h"

struct SDL_mutex;

namespace ecto {

class Log;

class SdlAudio : public AudioDevice {
public:
    // Opens the default output device; nullptr (and one log line) when there is none.
    static std::unique_ptr<SdlAudio> Open(Log& log, std::string assetRoot);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::shared_ptr<AudioClip> LoadClip(std::string_view name) override;
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void SetStack(int voice, int stack) override;
    void SetAssetRoot(const std::string& root) override;
    // Holds the mix: every voice keeps its place, silent, and goes on when resumed.
    void SetSuspended(bool on) override;

    // Voices opened so far (each plays one sound at a time).
    int ChannelCount() const { return _voices.Count(); }
    // What the audio callback has cost so far: buffers mixed and the seconds spent mixing them.
    struct CallbackCost {
        std::uint64_t buffers = 0;
        double seconds = 0;
    };
    CallbackCost Cost() const;
    // From now on LoadClip queues clips instead of decoding them (see above); `arrivesLater`
    // says whether a missing file is still to come.
    void DeferDecoding(std::function<bool(const std::string& file)> arrivesLater = {}) {
        _defer = true;
        _arrivesLater = std::move(arrivesLater);
    }
    // Decodes queued clips for about budgetMs (at least one, if any can be); false once none
    // wait that could be decoded now.
    bool DecodePending(double budgetMs);

private:
    SdlAudio(Log& log, std::string assetRoot, int frequency);
    struct Clip;
    class Locked;
    bool Decode(Clip& clip);
    bool StillToArrive(const Clip& clip) const;
    bool Valid(int voice) const { return _voices.IsOpen(voice); }
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Log& _log;
    std::string _root;
    int _frequency;
    bool _defer = false;
    std::function<bool(const std::string& file)> _arrivesLater;
    // The mixer is shared with the audio callback; every touch of it holds _lock, and nothing
    // that takes SDL's own audio lock runs while _lock is held.
    SDL_mutex* _lock;
    AudioMixer _mixer;
    std::atomic<std::uint64_t> _buffers{0}, _ticks{0};
    std::deque<std::weak_ptr<Clip>> _pending;  // deferred clips in the order they were asked for
    VoiceTable _voices;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
};

}  // namespace ecto
