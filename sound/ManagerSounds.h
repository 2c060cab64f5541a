#pragma once
// The app-wide sound service: a library of named sounds played on a growing pool of players,
// under three stored switches (all sound, effects, background loops). Every playback call is
// static and does nothing when no manager is registered.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "sound/DataSound.h"

namespace ecto {

class ItemAudioSource;

class ManagerSounds : public Component {
public:
    static ManagerSounds* Instance();

    static void PlayEffect(const std::string& soundName, bool looped);
    static void PlayEffect(DataSound* dataSound, bool looped);
    static void PlayBackground(const std::string& soundName);
    static void PlayBackground(DataSound* dataSound);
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

    // Instance fields set by the scene.
    std::vector<DataSound> arraySounds;
    std::vector<ItemAudioSource*> arrayItemAudioSource;  // the pool, in creation order (owned by child objects)
    std::function<void()> CallBackChanged;

    void OnCreate() override;
};

}  // namespace ecto
