// The app's mix on the clips the build made: the loudest effects together over each loop never
// reach full scale, a single clip passes the bus untouched, a stop fades instead of cutting, and
// a pile of radio snippets keeps only its newest few audible.
#include "platform/core/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sound/SoundTable.h"

namespace ecto {
namespace {

constexpr int kRate = 44100;

// The built clip `name` (16-bit mono PCM, as the sound tool writes it) as the mixer's stereo.
AudioMixer::Sound LoadSound(std::string_view name) {
    std::ifstream file(std::filesystem::path(ECTO_TEST_ASSET_DIR) / "sounds" / (std::string(name) + ".wav"),
                       std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto frames = std::make_shared<std::vector<std::int16_t>>();
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        auto u32 = [&bytes](std::size_t i) {
            std::uint32_t v = 0;
            for (int k = 3; k >= 0; --k)
                v = (v << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            return v;
        };
        const std::size_t size = u32(at + 4);
        if (std::string(bytes.data() + at, 4) == "data")
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2) {
                auto s = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
                frames->push_back(s);
                frames->push_back(s);
            }
        at += 8 + size + (size & 1);
    }
    return {frames, frames->data(), frames->size() / 2};
}

std::vector<float> Render(AudioMixer& mixer, double seconds) {
    std::vector<float> out(2 * static_cast<std::size_t>(seconds * kRate));
    for (std::size_t at = 0; at < out.size(); at += 2 * 512)
        mixer.Mix(out.data() + at, std::min<std::size_t>(512, (out.size() - at) / 2));
    return out;
}

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Largest step between neighbouring frames of the left channel in [from, to) frames.
float LargestStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float step = 0;
    for (std::size_t f = from + 1; f < to && 2 * f < s.size(); ++f)
        step = std::max(step, std::abs(s[2 * f] - s[2 * f - 2]));
    return step;
}

std::vector<std::string_view> Named(SoundKind kind) {
    std::vector<std::string_view> names;
    for (const SoundRow& row : AllSounds())
        if (row.kind == kind) names.push_back(row.name);
    return names;
}

TEST(AudioMixerTest, TheLoudestEffectsTogetherOverEachLoopNeverReachFullScale) {
    // Every effect at once, twice over a hundredth of a second apart (the radio's start-up blink
    // fires two beeps in one frame), on top of each loop in turn: far more than any skin plays.
    for (std::string_view loop : Named(SoundKind::Loop)) {
        AudioMixer mixer(kRate);
        int voice = 0;
        mixer.Play(voice++, LoadSound(loop), 1.0f, true);
        Render(mixer, 0.1);
        for (int twice = 0; twice < 2; ++twice) {
            for (std::string_view effect : Named(SoundKind::Effect))
                mixer.Play(voice++, LoadSound(effect), 1.0f, false);
            Render(mixer, 0.01);
        }
        const std::vector<float> out = Render(mixer, 3.0);
        EXPECT_LT(Peak(out), 0.97f) << loop;
        EXPECT_GT(Peak(out), 0.5f) << loop << ": the limiter should bend the pile, not silence it";
    }
}

TEST(AudioMixerTest, ASingleClipPassesTheBusUnchanged) {
    // A clip mastered under the limiter's threshold comes out exactly as it went in, a fixed
    // look-ahead later: no pumping on a lone beep.
    const AudioMixer::Sound beep = LoadSound(SoundNamed("emf_bip1_sound"));
    AudioMixer mixer(kRate);
    mixer.Play(0, beep, 1.0f, false);
    const std::vector<float> out = Render(mixer, 0.2);
    const std::size_t latency = BusLimiter(kRate).LatencyFrames();
    for (std::size_t f = 0; f < beep.count; ++f)
        ASSERT_EQ(out[2 * (f + latency)], static_cast<float>(beep.frames[2 * f]) / 32768.0f) << "frame " << f;
}

TEST(AudioMixerTest, AStoppedLoopFadesInsteadOfCutting) {
    // However the sound ends (stopped, replaced by another, all stopped, the whole mix held for
    // the app's background), the largest step at the stop is no larger than the clip's own steps
    // while it played, and silence follows soon.
    enum class End { Stop, Replace, StopAll, Hold };
    for (End end : {End::Stop, End::Replace, End::StopAll, End::Hold}) {
        for (std::string_view name :
             {SoundNamed("emf_bg_sound"), SoundNamed("background_radio"), SoundNamed("noise_6")}) {
            AudioMixer mixer(kRate);
            mixer.Play(0, LoadSound(name), 1.0f, true);
            std::vector<float> before = Render(mixer, 0.5);
            if (end == End::Stop) mixer.Stop(0);
            if (end == End::Replace) mixer.Play(0, {}, 1.0f, false);
            if (end == End::StopAll) mixer.StopAll();
            if (end == End::Hold) mixer.SetHeld(true);
            const std::vector<float> after = Render(mixer, 0.05);
            const std::size_t tenMs = kRate / 100, frames = before.size() / 2;
            before.insert(before.end(), after.begin(), after.end());
            const float ordinary = LargestStep(before, 0, frames);
            EXPECT_LE(LargestStep(before, frames - 1, frames + 2 * tenMs), ordinary) << name;
            EXPECT_EQ(Peak(after, 2 * 2 * tenMs), 0.0f) << name << ": still sounding 20 ms after the stop";
            EXPECT_EQ(mixer.IsPlaying(0), end == End::Hold) << "a held voice waits to carry on";
        }
    }
}

TEST(AudioMixerTest, AHeldMixCarriesOnWhereItStoppedWhenReleased) {
    // A one-shot held halfway through plays its second half after the hold, however long that
    // lasted, fading back in rather than jumping in.
    AudioMixer mixer(kRate);
    const AudioMixer::Sound snippet = LoadSound(SoundNamed("radio_1"));
    mixer.Play(0, snippet, 1.0f, false);
    Render(mixer, 1.0);
    mixer.SetHeld(true);
    Render(mixer, 5.0);
    EXPECT_TRUE(mixer.IsPlaying(0));
    mixer.SetHeld(false);
    const std::vector<float> resumed = Render(mixer, 0.05);
    EXPECT_LT(std::abs(resumed[2 * BusLimiter(kRate).LatencyFrames()]), 0.01f) << "jumps in at full level";
    EXPECT_GT(Peak(resumed), 0.0f);
    Render(mixer, static_cast<double>(snippet.count) / kRate - 1.0);
    EXPECT_FALSE(mixer.IsPlaying(0)) << "the rest of it played";
}

TEST(AudioMixerTest, ALoopFadesInAndAStackKeepsItsNewestFewAudible) {
    AudioMixer mixer(kRate);
    mixer.Play(0, LoadSound(SoundNamed("noise_6")), 1.0f, true);
    const std::vector<float> start = Render(mixer, 0.002);
    EXPECT_LT(Peak(start), 0.02f) << "a loop opens with a fade, not at its full level";

    // Five snippets in quick succession on one stack: the two oldest are ducked out and silent,
    // yet they count as playing until their end, as a listener's sound manager expects.
    constexpr int kStack = 1;
    for (int v = 1; v <= 5; ++v) mixer.Play(v, LoadSound(SoundNamed("radio_4")), 1.0f, false, kStack);
    mixer.Stop(0);
    Render(mixer, 0.5);
    for (int v = 1; v <= 5; ++v) EXPECT_TRUE(mixer.IsPlaying(v)) << v;
    // With the three newest stopped, nothing is heard although the two oldest still play.
    for (int v = 3; v <= 5; ++v) mixer.Stop(v);
    Render(mixer, 0.05);
    EXPECT_EQ(Peak(Render(mixer, 0.2)), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));
}

}  // namespace
}  // namespace ecto
