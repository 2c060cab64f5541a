/*
 * Plays a scene object's clip through one voice of the engine's audio device, where _voice is -1
 * while none is held.
 */
#include "platform/core/AudioPlayer.h"

#include "platform/core/Engine.h"

namespace ecto {

void AudioPlayer::OnCreate() { _voice = GetEngine().Audio().OpenVoice(); }

void AudioPlayer::OnDestroyed() {
    if (_voice >= 0) GetEngine().Audio().CloseVoice(_voice);
    _voice = -1;
}

void AudioPlayer::Play() {
    // Opens a voice if none is held, as after OnDestroyed, even when there is no clip to play.
    if (_voice < 0) _voice = GetEngine().Audio().OpenVoice();
    if (!clip) return;
    GetEngine().Audio().SetStack(_voice, stack);
    GetEngine().Audio().Play(_voice, clip, volume, loop);
}

void AudioPlayer::Stop() {
    if (_voice >= 0) GetEngine().Audio().Stop(_voice);
}

bool AudioPlayer::IsPlaying() const { return _voice >= 0 && GetEngine().Audio().IsPlaying(_voice); }

void AudioPlayer::SetVolume(float v) {
    // Kept for the next Play as well.
    volume = v;
    if (_voice >= 0) GetEngine().Audio().SetVolume(_voice, v);
}

}  // namespace ecto
