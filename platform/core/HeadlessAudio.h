#pragma once
// Audio without a sound card: clips are real (their length is read from the WAV header), and
// each voice plays in frame time, so a one-shot stops playing once its length has passed.
#include <map>
#include <vector>

#include "platform/core/AudioDevice.h"

namespace ecto {

class HeadlessAudio : public AudioDevice {
public:
    explicit HeadlessAudio(std::string assetRoot) : _root(std::move(assetRoot)) {}
    void SetAssetRoot(const std::string& root) override {
        _root = root;
        _clips.clear();
    }

    std::shared_ptr<AudioClip> LoadClip(std::string_view name) override;
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Advance(float dt) override;
    bool MakesSound() const override { return false; }

    // Length in seconds of a PCM WAV file, or a negative number when it is not one.
    static double WavSeconds(const std::string& path);

private:
    struct Voice {
        bool open = false, playing = false, loop = false;
        double remaining = 0;
        float volume = 1;
        std::shared_ptr<AudioClip> clip;
    };
    std::string _root;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _clips;
    std::vector<Voice> _voices;
};

}  // namespace ecto
