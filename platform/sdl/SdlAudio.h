#pragma once
// Audio through SDL2_mixer: the window's sound card, or SDL's dummy driver in tests.
//
// Implemented:
//   - clips "<asset root>/sounds/<name>.wav" loaded once by name (Mix_LoadWAV) and shared
//   - one mixer channel per voice; channels are added as voices are opened, never taken away
//   - volume 0..1 (mixer 0..128), one-shots and endless loops, play state from the mixer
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
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioDevice.h"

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
    void SetAssetRoot(const std::string& root) override;

    int ChannelCount() const { return _channels; }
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
    SdlAudio(Log& log, std::string assetRoot, int frequency, int bytesPerSecondFrame);
    struct Clip;
    bool Decode(Clip& clip);
    bool StillToArrive(const Clip& clip) const;
    bool Valid(int voice) const { return voice >= 0 && voice < static_cast<int>(_open.size()) && _open[voice]; }

    Log& _log;
    std::string _root;
    int _frequency;
    int _bytesPerFrame;  // bytes of one sample frame in the mixer's format (all channels)
    int _channels = 0;   // allocated mixer channels
    bool _playFailed = false;
    bool _defer = false;
    std::function<bool(const std::string& file)> _arrivesLater;
    std::deque<std::weak_ptr<Clip>> _pending;  // deferred clips in the order they were asked for
    std::vector<bool> _open;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
};

}  // namespace ecto
