#pragma once
// The app-wide sound service: a library of named sounds played on a growing pool of players,
// under three stored switches (all sound, effects, background loops). Every playback call is
// static and does nothing when no manager is registered.
//
// Stored switches ("SoundOn", "SoundOnEffects", "SoundOnBackgrounds"): 1 on, 2 off, 0 or absent
// never set. The master switch reaches the volumes only through the two sub-switches, which it
// always sets to its own value; the sub-switches can then be changed on their own.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Text.h"
#include "sound/AUDIO_TYPE.h"
#include "sound/DataSound.h"

namespace ecto {

class Engine;
class ItemAudioSource;
class SceneObject;

class ManagerSounds : public Component {
public:
    static ManagerSounds* Instance();

    // Looks the name up in the library; an unknown name only logs "No audio file - " + name.
    static void PlayEffect(const std::string& soundName, bool looped);
    // Plays a record that need not be in the library; nullptr does nothing.
    static void PlayEffect(DataSound* dataSound, bool looped);
    static void PlayBackground(const std::string& soundName);
    static void PlayBackground(DataSound* dataSound);
    // Stops the first player in the pool that plays this name; others keep playing.
    static void StopSound(const std::string& soundName);
    static void StopAllSounds();
    static DataSound* GetAudioClip(const std::string& soundName);

    static bool SoundsOn();
    static void SetSoundsOn(bool on);
    static bool SoundOnEffects();
    static void SetSoundOnEffects(bool on);
    static bool SoundOnBackgrounds();
    static void SetSoundOnBackgrounds(bool on);
    static void ChangeState();
    // Makes a manager on a new object "ManagerSounds" when none is registered.
    static void Create(Engine& engine);

    // 1 when the matching switch is on, 0 when off. Players use the two sub-switch factors.
    static inline float volumeGlobal = 1;
    static inline float volumeGlobalEffects = 1;
    static inline float volumeGlobalBackgrounds = 1;

    // Instance fields set by the scene.
    Ref<Text> Text_Log;  // nothing writes to it
    std::vector<DataSound> arraySounds;
    Ref<SceneObject> templateItemAudioSource;                // unused: players are built in code
    std::vector<Ref<ItemAudioSource>> arrayItemAudioSource;  // the pool, in creation order
    std::function<void()> CallBackChanged;                   // after the master switch changes

    void OnCreate() override;

private:
    ItemAudioSource& GetFreeAudioSource();
    ItemAudioSource& CreateAudioSource();
    static void StoreSwitch(const char* key, bool on);
    static void UpdateVolumes(AUDIO_TYPE audioType);

    static inline bool _soundOn = true;
    static inline bool _soundOnEffects = true;
    static inline bool _soundOnBackgrounds = true;
};

}  // namespace ecto
