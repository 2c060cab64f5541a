#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Log.h"

namespace ecto {

namespace {
// SDL_mixer has one set of channels per process, so two devices would fight over them.
int gLiveDevices = 0;

int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

struct SdlAudio::Clip : AudioClip {
    std::string file;
    Mix_Chunk* chunk = nullptr;
    bool decoded = false;  // tried, whether it worked or not
    // Mix_FreeChunk halts any channel still playing it, and is safe after the mixer closed.
    ~Clip() override { Mix_FreeChunk(chunk); }
};

std::unique_ptr<SdlAudio> SdlAudio::Open(Log& log, std::string assetRoot) {
    assert(gLiveDevices == 0 && "Only one SdlAudio may be open at a time: SDL_mixer has one set of channels");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Write(std::string("No audio device (") + SDL_GetError() + "): sound is off");
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.Write(std::string("No audio device (") + Mix_GetError() + "): sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    return std::unique_ptr<SdlAudio>(new SdlAudio(log, std::move(assetRoot), frequency, bytesPerFrame));
}

SdlAudio::SdlAudio(Log& log, std::string assetRoot, int frequency, int bytesPerFrame)
    : _log(log), _root(std::move(assetRoot)), _frequency(frequency), _bytesPerFrame(bytesPerFrame) {
    ++gLiveDevices;
    _channels = Mix_AllocateChannels(16);
    _open.reserve(64);
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    _clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    --gLiveDevices;
}

void SdlAudio::SetAssetRoot(const std::string& root) {
    if (root == _root) return;
    _root = root;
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
        _log.Write("Audio: cannot load " + clip->file + " (" + SDL_GetError() + ")");
    }
    // A failure is remembered too, so a missing clip is reported once.
    std::shared_ptr<AudioClip> result = ok ? std::move(clip) : nullptr;
    _clips.emplace(std::string(name), result);
    return result;
}

bool SdlAudio::StillToArrive(const Clip& clip) const { return _arrivesLater && _arrivesLater(clip.file); }

bool SdlAudio::Decode(Clip& clip) {
    if (clip.decoded) return clip.chunk != nullptr;
    if (StillToArrive(clip)) return false;  // tried again once its file is there
    clip.decoded = true;
    clip.chunk = Mix_LoadWAV(clip.file.c_str());
    if (!clip.chunk) {
        _log.Write("Audio: cannot load " + clip.file + " (" + Mix_GetError() + ")");
        return false;
    }
    clip.seconds =
        _frequency > 0 ? static_cast<double>(clip.chunk->alen) / (static_cast<double>(_frequency) * _bytesPerFrame) : 0;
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

int SdlAudio::OpenVoice() {
    for (size_t i = 0; i < _open.size(); ++i)
        if (!_open[i]) {
            _open[i] = true;
            return static_cast<int>(i);
        }
    const int voice = static_cast<int>(_open.size());
    if (voice >= _channels) _channels = Mix_AllocateChannels(std::max(16, _channels * 2));
    _open.push_back(true);
    return voice;
}

void SdlAudio::CloseVoice(int voice) {
    if (!Valid(voice)) return;
    Mix_HaltChannel(voice);
    _open[voice] = false;
}

void SdlAudio::Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!Valid(voice) || !clip) return;
    auto* sdlClip = dynamic_cast<Clip*>(clip.get());
    std::shared_ptr<AudioClip> own;
    if (!sdlClip) {
        // A clip loaded by the device this one replaced: play this device's copy of it.
        own = LoadClip(clip->name);
        sdlClip = dynamic_cast<Clip*>(own.get());
        if (!sdlClip) return;
    }
    // A deferred clip asked for before its turn is decoded now, so its first play is not lost.
    if (!Decode(*sdlClip)) return;
    Mix_Volume(voice, MixerVolume(volume));
    if (Mix_PlayChannel(voice, sdlClip->chunk, loop ? -1 : 0) < 0 && !_playFailed) {
        _playFailed = true;
        _log.Write("Audio: cannot play " + clip->name + " (" + Mix_GetError() + "); further failures are not logged");
    }
}

void SdlAudio::Stop(int voice) {
    if (Valid(voice)) Mix_HaltChannel(voice);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (Valid(voice)) Mix_Volume(voice, MixerVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const { return Valid(voice) && Mix_Playing(voice) != 0; }

}  // namespace ecto
