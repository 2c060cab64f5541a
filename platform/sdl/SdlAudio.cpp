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

struct SdlClip : AudioClip {
    Mix_Chunk* chunk = nullptr;
    // Mix_FreeChunk halts any channel still playing it, and is safe after the mixer closed.
    ~SdlClip() override { Mix_FreeChunk(chunk); }
};

int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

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
}

std::shared_ptr<AudioClip> SdlAudio::LoadClip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    const std::string file = _root + "/sounds/" + std::string(name) + ".wav";
    std::shared_ptr<AudioClip> result;
    if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
        auto clip = std::make_shared<SdlClip>();
        clip->chunk = chunk;
        clip->name = std::string(name);
        clip->seconds =
            _frequency > 0 ? static_cast<double>(chunk->alen) / (static_cast<double>(_frequency) * _bytesPerFrame) : 0;
        result = std::move(clip);
    } else {
        _log.Write("Audio: cannot load " + file + " (" + Mix_GetError() + ")");
    }
    // A failure is remembered too, so a missing clip is reported once.
    _clips.emplace(std::string(name), result);
    return result;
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
    auto* sdlClip = dynamic_cast<SdlClip*>(clip.get());
    if (!sdlClip) {
        // A clip loaded by the device this one replaced: play this device's copy of it.
        auto own = LoadClip(clip->name);
        sdlClip = dynamic_cast<SdlClip*>(own.get());
        if (!sdlClip) return;
    }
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
