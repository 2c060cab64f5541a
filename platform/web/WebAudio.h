#pragma once
// Audio in the browser through Web Audio, which mixes on the browser's audio thread: a frame
// that takes long (a skin switch) never stutters the sound, and no ScriptProcessorNode is used.
//
// Implemented:
//   - clips "<asset root>/sounds/<name>.wav" decoded by the browser's decodeAudioData from the
//     file's bytes, whatever format the page packed into them (WAV, Ogg Vorbis, ...)
//   - one buffer source per sound through a gain (volume, ramped) and a duck gain into the
//     master bus; the bus runs through a limiter in an AudioWorklet, the same curve and
//     look-ahead as the desktop's BusLimiter (until the worklet is loaded, or where there is
//     none, the browser's own compressor set as a limiter)
//   - a stopped sound fades out over 6 ms, a loop fades in over 30 ms; a stack keeps its newest
//     three audible and ducks the oldest out (AudioMixer's rules)
//   - deferred decoding as in SdlAudio: LoadClip only checks the file is there (or still to
//     arrive with a later asset package) and queues it; DecodePending hands a few to the
//     browser after each frame; a clip asked to play before its turn is handed over at once and
//     its voice starts when the browser has decoded it
//   - the context is the page's to unlock on the first gesture and to suspend while the page is
//     hidden (web/page/page.js finds it at Module.ectoAudio.ctx); a one-shot asked for while it
//     cannot play is dropped, so nothing piles up to burst out on resume
// Missing:
//   - a clip the browser cannot decode stays silent (one log line): no decoder of our own
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioDevice.h"
#include "platform/core/VoiceTable.h"

namespace ecto {

class Log;

class WebAudio : public AudioDevice {
public:
    // nullptr (and one log line) when the browser has no Web Audio.
    static std::unique_ptr<WebAudio> Open(Log& log, std::string assetRoot);
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    std::shared_ptr<AudioClip> LoadClip(std::string_view name) override;
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void SetStack(int voice, int stack) override;
    void SetAssetRoot(const std::string& root) override;
    // The app in the background: the context is suspended (the page resumes it once visible).
    void SetSuspended(bool on) override;

    // From now on LoadClip queues clips; `arrivesLater` says whether a missing file is still to come.
    void DeferDecoding(std::function<bool(const std::string& file)> arrivesLater);
    // Hands queued clips to the browser for about budgetMs and notes the ones it has decoded;
    // false once none wait.
    bool DecodePending(double budgetMs);

private:
    WebAudio(Log& log, std::string assetRoot) : _log(log), _root(std::move(assetRoot)) {}
    struct Clip;
    bool Send(const std::shared_ptr<Clip>& clip);
    bool Valid(int voice) const { return _voices.IsOpen(voice); }

    Log& _log;
    std::string _root;
    bool _defer = false;
    std::function<bool(const std::string& file)> _arrivesLater;
    int _nextId = 1;
    std::vector<std::weak_ptr<Clip>> _pending;   // queued, not yet handed over
    std::vector<std::weak_ptr<Clip>> _decoding;  // handed over, not yet decoded
    VoiceTable _voices;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
};

}  // namespace ecto
