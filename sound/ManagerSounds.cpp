/*
 * Plays named sounds on a pool of reusable players and keeps three stored on/off switches. A play
 * call by name finds the record in the library, takes an idle player or adds one, and hands it the
 * record. The switches live in statics beside a 0 or 1 volume factor each; a player multiplies its
 * sound's volume by the factor of its kind. Changing a sub-switch stores it, updates the factor
 * and then pushes the new volume to the players already in use.
 */
#include "sound/ManagerSounds.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/prefs/PrefStore.h"
#include "sound/ItemAudioSource.h"

namespace ecto {

namespace {
constexpr const char* kKeySoundOn = "SoundOn";
constexpr const char* kKeyEffects = "SoundOnEffects";
constexpr const char* kKeyBackgrounds = "SoundOnBackgrounds";
constexpr int32_t kStoredOn = 1, kStoredOff = 2;  // 0 means "never set", so off is 2

float Factor(bool on) { return on ? 1.0f : 0.0f; }

// Returns null silently without a manager; only a name the library lacks is logged.
DataSound* Lookup(const std::string& soundName) {
    ManagerSounds* m = ManagerSounds::Instance();
    if (!m) return nullptr;
    DataSound* found = ManagerSounds::GetAudioClip(soundName);
    if (!found) m->GetEngine().GetLog().Warn("No audio file - " + soundName);
    return found;
}
}  // namespace

ManagerSounds* ManagerSounds::Instance() { return Singleton<ManagerSounds>::Get(); }

void ManagerSounds::OnCreate() {
    if (!Singleton<ManagerSounds>::Register(*this)) return;
    PrefStore& prefs = GetEngine().Prefs();
    // Only a first run gets here with 0: a master switch turned off is stored as 2, so the
    // player's choice is not reset to on.
    if (prefs.GetInt(kKeySoundOn, 0) == 0) {
        prefs.SetInt(kKeySoundOn, kStoredOn);
        prefs.SetInt(kKeyEffects, kStoredOn);
        prefs.SetInt(kKeyBackgrounds, kStoredOn);
    }
    // Each switch is on exactly when its key reads 1, so a sub-key missing beside a set master
    // key reads as off.
    _soundOn = prefs.GetInt(kKeySoundOn, 0) == kStoredOn;
    _soundOnEffects = prefs.GetInt(kKeyEffects, 0) == kStoredOn;
    _soundOnBackgrounds = prefs.GetInt(kKeyBackgrounds, 0) == kStoredOn;
    volumeGlobal = Factor(_soundOn);
    volumeGlobalEffects = Factor(_soundOnEffects);
    volumeGlobalBackgrounds = Factor(_soundOnBackgrounds);
    arrayItemAudioSource.clear();
    // Room for 16 handles up front, not a limit: the pool grows past it.
    arrayItemAudioSource.reserve(16);
}

void ManagerSounds::Create(Engine& engine) {
    if (Instance()) return;
    engine.CreateObject("ManagerSounds").Add<ManagerSounds>();
}

// ---- playback --------------------------------------------------------------------------------

void ManagerSounds::PlayEffect(const std::string& soundName, bool looped) {
    if (DataSound* d = Lookup(soundName)) PlayEffect(d, looped);
}

void ManagerSounds::PlayEffect(DataSound* dataSound, bool looped) {
    ManagerSounds* m = Instance();
    if (!m || !dataSound) return;
    // A sound also starts while its switch is off, at volume 0, so a background loop that is not
    // native becomes audible once the switch returns.
    m->GetFreeAudioSource().PlayEffect(*dataSound, looped);
}

void ManagerSounds::PlayBackground(const std::string& soundName) {
    if (DataSound* d = Lookup(soundName)) PlayBackground(d);
}

void ManagerSounds::PlayBackground(DataSound* dataSound) {
    ManagerSounds* m = Instance();
    if (!m || !dataSound) return;
    m->GetFreeAudioSource().PlayBackground(*dataSound);
}

void ManagerSounds::StopSound(const std::string& soundName) {
    ManagerSounds* m = Instance();
    if (!m) return;
    for (const Ref<ItemAudioSource>& ref : m->arrayItemAudioSource) {
        ItemAudioSource* item = ref.Get();
        if (!item || !item->dataSound || !item->dataSound->sound) continue;
        const DataSound& d = *item->dataSound;
        // Resetting the player destroys the record that d refers to, so d must not be used after
        // StopSound.
        if (d.sound->name == soundName || (!d.soundName.empty() && d.soundName == soundName)) {
            item->StopSound();
            return;
        }
    }
}

void ManagerSounds::StopAllSounds() {
    ManagerSounds* m = Instance();
    if (!m) return;
    for (const Ref<ItemAudioSource>& ref : m->arrayItemAudioSource)
        if (ItemAudioSource* item = ref.Get()) item->StopSound();
}

// The first match in library order wins. The pointer leads into arraySounds and goes stale if that
// vector reallocates.
DataSound* ManagerSounds::GetAudioClip(const std::string& soundName) {
    ManagerSounds* m = Instance();
    if (!m) return nullptr;
    for (DataSound& d : m->arraySounds)
        if ((d.sound && d.sound->name == soundName) || d.soundName == soundName) return &d;
    return nullptr;
}

// The player returned is still marked idle until a sound with a clip starts on it, so start it
// before asking for another.
ItemAudioSource& ManagerSounds::GetFreeAudioSource() {
    for (const Ref<ItemAudioSource>& ref : arrayItemAudioSource)
        if (ItemAudioSource* item = ref.Get(); item && !item->active) return *item;
    return CreateAudioSource();
}

ItemAudioSource& ManagerSounds::CreateAudioSource() {
    ItemAudioSource& item = ItemAudioSource::Create(Object());
    arrayItemAudioSource.emplace_back(&item);
    return item;
}

// ---- switches --------------------------------------------------------------------------------

bool ManagerSounds::SoundsOn() { return _soundOn; }
bool ManagerSounds::SoundOnEffects() { return _soundOnEffects; }
bool ManagerSounds::SoundOnBackgrounds() { return _soundOnBackgrounds; }

void ManagerSounds::StoreSwitch(const char* key, bool on) {
    // Without a manager there is no store to write to; the switch still changes for this run.
    if (ManagerSounds* m = Instance()) m->GetEngine().Prefs().SetInt(key, on ? kStoredOn : kStoredOff);
}

// Call this after the factor has changed, since each player reads the factor again here.
void ManagerSounds::UpdateVolumes(AUDIO_TYPE audioType) {
    ManagerSounds* m = Instance();
    if (!m) return;
    for (const Ref<ItemAudioSource>& ref : m->arrayItemAudioSource)
        if (ItemAudioSource* item = ref.Get(); item && item->audioType == audioType) item->UpdateVolume();
}

void ManagerSounds::SetSoundOnEffects(bool on) {
    StoreSwitch(kKeyEffects, on);
    _soundOnEffects = on;
    volumeGlobalEffects = Factor(on);
    UpdateVolumes(AUDIO_TYPE::EFFECT);
}

void ManagerSounds::SetSoundOnBackgrounds(bool on) {
    StoreSwitch(kKeyBackgrounds, on);
    _soundOnBackgrounds = on;
    volumeGlobalBackgrounds = Factor(on);
    UpdateVolumes(AUDIO_TYPE::BACKGROUND);
}

// Overwrites separate sub-switch choices: with effects on and backgrounds off, switching all off
// and on again leaves both on.
void ManagerSounds::SetSoundsOn(bool on) {
    StoreSwitch(kKeySoundOn, on);
    _soundOn = on;
    volumeGlobal = Factor(on);
    SetSoundOnEffects(on);
    SetSoundOnBackgrounds(on);
    ManagerSounds* m = Instance();
    // Called last, so the listener sees all three switches already settled.
    if (m && m->CallBackChanged) m->CallBackChanged();
}

// Looks at the master switch alone: if it is off while effects were turned back on separately,
// this turns everything on.
void ManagerSounds::ChangeState() { SetSoundsOn(!SoundsOn()); }

}  // namespace ecto
