#include "sound/ItemAudioSource.h"

#include "platform/core/Engine.h"
#include "platform/core/EventRecorder.h"
#include "sound/ManagerSounds.h"
#include "sound/SoundTable.h"

namespace ecto {

namespace {
// The radio's snippets come one per hundred degrees of turning and last seconds: a fast turn
// piles them up, so they share a stack on which the mix keeps only the newest few audible.
constexpr int kSnippetStack = 1;

int StackOf(const DataSound& sound) {
    const std::string& name = sound.sound ? sound.sound->name : sound.soundName;
    const SoundRow* row = FindSoundRow(name);
    return row && row->level == SoundLevel::Snippet ? kSnippetStack : 0;
}
}  // namespace

ItemAudioSource& ItemAudioSource::Create(SceneObject& parent) {
    SceneObject& o = parent.GetEngine().CreateObject("ItemAudioSource", &parent);
    ItemAudioSource& item = o.Add<ItemAudioSource>();
    item.source = &o.Add<AudioPlayer>();
    return item;
}

void ItemAudioSource::PlayEffect(const DataSound& sound, bool looped) {
    Start(sound, AUDIO_TYPE::EFFECT, looped, ManagerSounds::volumeGlobalEffects);
}

void ItemAudioSource::PlayBackground(const DataSound& sound) {
    Start(sound, AUDIO_TYPE::BACKGROUND, true, ManagerSounds::volumeGlobalBackgrounds);
}

void ItemAudioSource::Start(const DataSound& sound, AUDIO_TYPE type, bool looped, float factor) {
    if (!sound.sound) return;  // no clip: the player stays free
    audioType = type;
    dataSound = sound;
    active = true;
    AudioPlayer* player = source.Get();
    if (!player) return;  // released on the next frame, like a sound that failed to start
    player->volume = factor * sound.volume;
    player->loop = looped;
    player->clip = sound.sound;
    player->stack = StackOf(sound);
    player->Play();
    Record("play");
}

void ItemAudioSource::UpdateVolume() {
    AudioPlayer* player = source.Get();
    if (!dataSound || dataSound->isNative || !player || !player->clip) return;
    float factor =
        audioType == AUDIO_TYPE::EFFECT ? ManagerSounds::volumeGlobalEffects : ManagerSounds::volumeGlobalBackgrounds;
    player->SetVolume(dataSound->volume * factor);
    streamID = -1;
}

void ItemAudioSource::StopSound() {
    // Recorded before the reset below, since Record writes nothing without dataSound.
    if (dataSound) Record("stop");
    active = false;
    dataSound.reset();
    if (AudioPlayer* player = source.Get()) {
        player->clip.reset();
        player->Stop();
    }
}

void ItemAudioSource::OnFrame() {
    if (!active || !dataSound || dataSound->isNative) return;
    AudioPlayer* player = source.Get();
    if (player && player->IsPlaying()) return;
    // The player keeps its old clip, but without dataSound UpdateVolume passes it by, and the next
    // Start replaces clip, volume and loop.
    dataSound.reset();
    active = false;
}

void ItemAudioSource::Record(const char* action) const {
    EventRecorder& rec = GetEngine().Recorder();
    if (!rec.Enabled() || !dataSound) return;  // building the line costs; skip it when nobody listens
    const AudioPlayer* player = source.Get();
    rec.Record(JsonLine()
                   .Str("type", "sound")
                   .Str("action", action)
                   .Str("name", dataSound->soundName)
                   .Str("kind", audioType == AUDIO_TYPE::EFFECT ? "effect" : "background")
                   .Bool("looped", player && player->loop)
                   .Done());
}

}  // namespace ecto
