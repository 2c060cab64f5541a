// SdlAudio on SDL's dummy output, which consumes sound at the real rate without a sound card:
// a one-shot stops by itself, a loop keeps going, voices beyond the mixer's first channels
// still play, a missing clip is reported once, and deferred clips play when asked before their
// turn. Waits are bounded polls, never timings.
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM sine of the given length.
void WriteWav(const fs::path& file, double seconds, int rate = 22050) {
    fs::create_directories(file.parent_path());
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.2));
    auto u32 = [](std::ofstream& o, uint32_t v) {
        o.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24));
    };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.put(char(v)).put(char(v >> 8)); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, static_cast<uint32_t>(rate));
    u32(o, static_cast<uint32_t>(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

struct SdlAudioTest : ::testing::Test {
    Log log;
    fs::path root;
    std::unique_ptr<SdlAudio> audio;

    SdlAudioTest() {
        log.SetEcho(false);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never out loud, and the same on every machine
        std::string pattern = (fs::temp_directory_path() / "ecto-audio-XXXXXX").string();
        root = mkdtemp(pattern.data());
        WriteWav(root / "sounds/beep.wav", 0.15);
        audio = SdlAudio::Open(log, root.string());
    }
    ~SdlAudioTest() override {
        audio.reset();
        fs::remove_all(root);
    }

    // Polls until the voice has stopped, for at most five seconds.
    bool StopsBySelf(int voice) {
        for (int i = 0; i < 1000 && audio->IsPlaying(voice); ++i) SDL_Delay(5);
        return !audio->IsPlaying(voice);
    }
};

TEST_F(SdlAudioTest, AOneShotEndsByItselfWhileALoopGoesOn) {
    ASSERT_NE(audio, nullptr) << (log.Lines().empty() ? "" : log.Lines().back());
    auto clip = audio->LoadClip("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->seconds, 0.15, 0.01);
    EXPECT_EQ(audio->LoadClip("beep"), clip);  // loaded once

    const int once = audio->OpenVoice(), looped = audio->OpenVoice();
    EXPECT_NE(once, looped);
    audio->Play(once, clip, 1.0f, false);
    audio->Play(looped, clip, 0.5f, true);
    EXPECT_TRUE(audio->IsPlaying(once));
    ASSERT_TRUE(StopsBySelf(once));
    EXPECT_TRUE(audio->IsPlaying(looped));  // the same clip, started at the same time
    audio->Stop(looped);
    EXPECT_FALSE(audio->IsPlaying(looped));
}

TEST_F(SdlAudioTest, VoicesBeyondTheFirstChannelsPlayAndClosingStopsThem) {
    ASSERT_NE(audio, nullptr);
    auto clip = audio->LoadClip("beep");
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(audio->OpenVoice());
    EXPECT_GE(audio->ChannelCount(), 40);
    audio->Play(voices.back(), clip, 1.0f, true);
    EXPECT_TRUE(audio->IsPlaying(voices.back()));
    audio->CloseVoice(voices.back());
    EXPECT_FALSE(audio->IsPlaying(voices.back()));
    EXPECT_EQ(audio->OpenVoice(), voices.back());  // a closed voice is handed out again
}

TEST_F(SdlAudioTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
    ASSERT_NE(audio, nullptr);
    log.TakeLines();
    EXPECT_EQ(audio->LoadClip("nope"), nullptr);
    EXPECT_EQ(audio->LoadClip("nope"), nullptr);
    const int voice = audio->OpenVoice();
    audio->Play(voice, nullptr, 1.0f, false);
    EXPECT_FALSE(audio->IsPlaying(voice));
    const auto lines = log.TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds/nope.wav"), std::string::npos) << lines[0];
}

TEST_F(SdlAudioTest, DeferredClipsPlayWhenAskedBeforeTheirTurnAndDecodeLaterOtherwise) {
    ASSERT_NE(audio, nullptr);
    WriteWav(root / "sounds/boop.wav", 0.3);
    audio->DeferDecoding();
    log.TakeLines();
    EXPECT_EQ(audio->LoadClip("nope"), nullptr);  // still known missing at once
    EXPECT_EQ(log.TakeLines().size(), 1u);
    auto beep = audio->LoadClip("beep"), boop = audio->LoadClip("boop");
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(boop, nullptr);
    EXPECT_EQ(beep->seconds, 0);  // not decoded yet

    const int voice = audio->OpenVoice();
    audio->Play(voice, boop, 1.0f, false);  // before its turn: decoded now, not lost
    EXPECT_TRUE(audio->IsPlaying(voice));
    EXPECT_NEAR(boop->seconds, 0.3, 0.01);

    while (audio->DecodePending(0)) {}
    EXPECT_NEAR(beep->seconds, 0.15, 0.01);
    EXPECT_EQ(audio->LoadClip("beep"), beep);
    EXPECT_TRUE(log.TakeLines().empty());

    // A file that is there but does not decode: reported once, when its turn comes, never played.
    std::ofstream(root / "sounds/bad.wav") << "not a sound";
    auto bad = audio->LoadClip("bad");
    ASSERT_NE(bad, nullptr);
    while (audio->DecodePending(0)) {}
    const int other = audio->OpenVoice();
    audio->Play(other, bad, 1.0f, false);
    EXPECT_FALSE(audio->IsPlaying(other));
    const auto lines = log.TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds/bad.wav"), std::string::npos) << lines[0];
}

TEST_F(SdlAudioTest, AClipWhoseFileIsStillToArriveWaitsUnloggedAndDecodesOnceThere) {
    ASSERT_NE(audio, nullptr);
    const std::string later = (root / "sounds/later.wav").string();
    bool arrived = false;
    audio->DeferDecoding([&](const std::string& file) { return file == later && !arrived; });
    log.TakeLines();
    auto clip = audio->LoadClip("later");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio->LoadClip("nope"), nullptr);  // a file that is not coming: logged as ever
    EXPECT_EQ(log.TakeLines().size(), 1u);

    EXPECT_FALSE(audio->DecodePending(0));  // nothing decodable: no endless wait
    const int voice = audio->OpenVoice();
    audio->Play(voice, clip, 1.0f, false);  // before it is there: silent, not given up
    EXPECT_FALSE(audio->IsPlaying(voice));
    EXPECT_TRUE(log.TakeLines().empty());

    WriteWav(root / "sounds/later.wav", 0.3);
    arrived = true;
    while (audio->DecodePending(0)) {}
    EXPECT_NEAR(clip->seconds, 0.3, 0.01);
    audio->Play(voice, clip, 1.0f, false);
    EXPECT_TRUE(audio->IsPlaying(voice));
    EXPECT_TRUE(log.TakeLines().empty());
}

}  // namespace
}  // namespace ecto
