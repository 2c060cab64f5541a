#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"

namespace ecto {

namespace {
// SDL_mixer has one audio device per process, so two of these would fight over it.
int gLiveDevices = 0;
constexpr int kRate = 44100;
}  // namespace

struct SdlAudio::Clip : AudioClip {
    std::string file;
    std::vector<std::int16_t> frames;  // interleaved stereo at the device's rate
    bool decoded = false;              // tried, whether it worked or not
};

// Holds the mixer's lock for a scope; whatever it releases (a clip's samples) is freed after.
class SdlAudio::Locked {
public:
    explicit Locked(SDL_mutex* lock) : _lock(lock) { SDL_LockMutex(_lock); }
    ~Locked() { SDL_UnlockMutex(_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_mutex* _lock;
};

std::unique_ptr<SdlAudio> SdlAudio::Open(Log& log, std::string assetRoot) {
    assert(gLiveDevices == 0 && "Only one SdlAudio may be open at a time: SDL_mixer has one device");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warn(std::string("No audio device (") + SDL_GetError() + "): sound is off");
        return nullptr;
    }
    // Exactly 16-bit stereo at 44.1 kHz (SDL converts for the card), the format the mixer mixes.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        log.Warn(std::string("No audio device (") + Mix_GetError() + "): sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto audio = std::unique_ptr<SdlAudio>(new SdlAudio(log, std::move(assetRoot), kRate));
    Mix_AllocateChannels(0);  // SDL_mixer's own channels stay unused: the app's mixer plays
    Mix_HookMusic(&SdlAudio::Callback, audio.get());
    return audio;
}

SdlAudio::SdlAudio(Log& log, std::string assetRoot, int frequency)
    : _log(log), _root(std::move(assetRoot)), _frequency(frequency), _lock(SDL_CreateMutex()), _mixer(frequency) {
    ++gLiveDevices;
    _voices.Reserve(64);
}

void SdlAudio::SetSuspended(bool on) {
    Locked hold(_lock);
    _mixer.SetHeld(on);
}

SdlAudio::~SdlAudio() {
    Mix_HookMusic(nullptr, nullptr);  // waits for a callback under way (SDL_mixer locks the device)
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_DestroyMutex(_lock);
    --gLiveDevices;
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const Uint64 start = SDL_GetPerformanceCounter();
    {
        Locked hold(audio._lock);
        // In the background the mix fades out and holds where it is (AudioMixer::SetHeld).
        audio._mixer.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
    }
    audio._ticks.fetch_add(SDL_GetPerformanceCounter() - start, std::memory_order_relaxed);
    audio._buffers.fetch_add(1, std::memory_order_relaxed);
}

SdlAudio::CallbackCost SdlAudio::Cost() const {
    return {_buffers.load(std::memory_order_relaxed), static_cast<double>(_ticks.load(std::memory_order_relaxed)) /
                                                          static_cast<double>(SDL_GetPerformanceFrequency())};
}

void SdlAudio::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    _root = root;
    {
        Locked hold(_lock);
        _mixer.StopAll();
    }
    _clips.clear();
    _pending.clear();
}

std::shared_ptr<AudioClip> SdlAudio::LoadClip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    auto clip = std::make_shared<Clip>();
    clip->name = std::string(name);
    clip->file = _root + "/sounds/" + clip->name + ".wav";
    bool ok = false;
    if (!_defer) {
        ok = Decode(*clip);
    } else if (SDL_RWops* rw = SDL_RWFromFile(clip->file.c_str(), "rb")) {
        // Only whether it is there: a missing clip is still nullptr and logged now.
        SDL_RWclose(rw);
        _pending.push_back(clip);
        ok = true;
    } else if (StillToArrive(*clip)) {
        _pending.push_back(clip);
        ok = true;
    } else {
        _log.Warn("Audio: cannot load " + clip->file + " (" + SDL_GetError() + ")");
    }
    // A failure is remembered too, so a missing clip is reported once.
    std::shared_ptr<AudioClip> result = ok ? std::move(clip) : nullptr;
    _clips.emplace(std::string(name), result);
    return result;
}

bool SdlAudio::StillToArrive(const Clip& clip) const { return _arrivesLater && _arrivesLater(clip.file); }

bool SdlAudio::Decode(Clip& clip) {
    if (clip.decoded) return !clip.frames.empty();
    if (StillToArrive(clip)) return false;  // tried again once its file is there
    clip.decoded = true;
    // SDL_mixer decodes and converts to the device's format; the samples are copied out so the
    // mix owns them (freeing them then never reaches into SDL).
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
    if (!chunk || chunk->alen < 4) {
        _log.Warn("Audio: cannot load " + clip.file + " (" + (chunk ? "empty" : Mix_GetError()) + ")");
        Mix_FreeChunk(chunk);
        return false;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    clip.frames.assign(samples, samples + chunk->alen / 4 * 2);
    Mix_FreeChunk(chunk);
    clip.seconds = static_cast<double>(clip.frames.size() / 2) / _frequency;
    return true;
}

bool SdlAudio::DecodePending(double budgetMs) {
    if (_pending.empty()) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    // Each queued clip is looked at once at most: one still to arrive goes to the back.
    size_t waiting = 0;
    for (size_t n = _pending.size(); n > 0 && waiting < _pending.size(); --n) {
        std::shared_ptr<Clip> clip = _pending.front().lock();
        _pending.pop_front();
        if (!clip || clip->decoded) continue;
        if (StillToArrive(*clip)) {
            _pending.push_back(clip);
            ++waiting;
            continue;
        }
        Decode(*clip);
        if (static_cast<double>(SDL_GetPerformanceCounter() - start) >= budgetMs * ticksPerMs) break;
    }
    return _pending.size() > waiting;
}

int SdlAudio::OpenVoice() { return _voices.Open(); }

void SdlAudio::CloseVoice(int voice) {
    if (!Valid(voice)) return;
    Stop(voice);
    _voices.Close(voice);
}

void SdlAudio::SetStack(int voice, int stack) { _voices.SetStack(voice, stack); }

void SdlAudio::Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!Valid(voice) || !clip) return;
    std::shared_ptr<Clip> own = std::dynamic_pointer_cast<Clip>(clip);
    // A clip loaded by the device this one replaced: play this device's copy of it.
    if (!own) own = std::dynamic_pointer_cast<Clip>(LoadClip(clip->name));
    // A deferred clip asked for before its turn is decoded now, so its first play is not lost.
    if (!own || !Decode(*own)) return;
    AudioMixer::Sound sound{own, own->frames.data(), own->frames.size() / 2};
    Locked hold(_lock);
    _mixer.Play(voice, std::move(sound), std::clamp(volume, 0.0f, 1.0f), loop, _voices.Stack(voice));
}

void SdlAudio::Stop(int voice) {
    if (!Valid(voice)) return;
    Locked hold(_lock);
    _mixer.Stop(voice);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (!Valid(voice)) return;
    Locked hold(_lock);
    _mixer.SetVolume(voice, std::clamp(volume, 0.0f, 1.0f));
}

bool SdlAudio::IsPlaying(int voice) const {
    if (!Valid(voice)) return false;
    Locked hold(_lock);
    return _mixer.IsPlaying(voice);
}

}  // namespace ecto
