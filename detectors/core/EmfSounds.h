#pragma once
// The EMF meters' four sounds, shared by every EMF model and made once, so a live frame's beep
// builds no string. SoundNamed checks each name against the sound table when it compiles.
#include <string>

#include "sound/SoundTable.h"

namespace ecto::emf {

inline const std::string kSoundOn{SoundNamed("emf_on_sound")};      // switch-on effect
inline const std::string kSoundOff{SoundNamed("emf_off_sound")};    // switch-off effect
inline const std::string kSoundHum{SoundNamed("emf_bg_sound")};     // background hum while on
inline const std::string kSoundBeep{SoundNamed("emf_bip1_sound")};  // one beep

}  // namespace ecto::emf
