#pragma once
// The platform's audio: clips loaded by name from the app's sounds, and voices that play one
// clip each with a volume and a loop flag. AudioPlayer components own one voice each.
// Failures (no device, a missing clip) are logged once by the device and never stop the app.
#include <memory>
#include <string>
#include <string_view>

namespace ecto {

struct AudioClip {
    std::string name;
    double seconds = 0;
    virtual ~AudioClip() = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // The clip "sounds/<name>.wav" under the asset root, or nullptr when there is none.
    virtual std::shared_ptr<AudioClip> LoadClip(std::string_view name) = 0;
    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;
    virtual void Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // The stack of the voice's next sounds, 0 for none. Clips that pile up when started in quick
    // succession (the radio's snippets) share a stack, of which a device that mixes keeps only
    // the newest few audible: one more ducks the oldest out, which still plays (silent) to its end.
    virtual void SetStack(int, int) {}
    // Called once per frame with the frame time (a headless device counts play time with it).
    virtual void Advance(float) {}
    virtual void SetAssetRoot(const std::string&) {}
    // False for a stand-in that only keeps time (a window replaces it with a real device).
    virtual bool MakesSound() const { return true; }
    // The app is in the background: every sound holds where it is, silent, until resumed.
    virtual void SetSuspended(bool) {}
};

}  // namespace ecto
