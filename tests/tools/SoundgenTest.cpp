// Checks the clips that tools/soundgen writes into the built assets: every sound the app plays is
// there as 16-bit mono 44.1 kHz PCM of the right length, audible but never clipped, free of DC,
// click-free at its edges (effects) or at its seam (loops), and the families of paranormal noises
// and radio snippets do not sound alike. Also regenerates the set to prove it is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "sound/SoundTable.h"
#include "tools/soundgen/Loudness.h"

namespace ecto {
namespace {

const std::filesystem::path kSoundDir = std::filesystem::path(ECTO_TEST_ASSET_DIR) / "sounds";
constexpr double kFullScale = 32768.0;

// ---- Reading WAV files

struct WavClip {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) return {};
    std::vector<std::uint8_t> bytes(size);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Walks the RIFF chunks, so a writer that adds chunks of its own would still be read correctly.
std::optional<WavClip> ParseWav(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    WavClip clip;
    bool haveFormat = false, haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        std::size_t size = Le(b, at + 4, 4);
        std::size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            clip.format = static_cast<int>(Le(b, body, 2));
            clip.channels = static_cast<int>(Le(b, body + 2, 2));
            clip.sampleRate = static_cast<int>(Le(b, body + 4, 4));
            clip.bitsPerSample = static_cast<int>(Le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            for (std::size_t i = 0; i + 1 < size; i += 2)
                clip.samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(Le(b, body + i, 2))));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return std::nullopt;
    return clip;
}

// ---- Measures

double Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak / kFullScale;
}

double Mean(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t x : s) sum += x;
    return s.empty() ? 0.0 : sum / static_cast<double>(s.size()) / kFullScale;
}

// Over `count` samples from `from`, wrapping round the end as a loop does.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i % s.size()]) * s[i % s.size()];
    return std::sqrt(sum / static_cast<double>(count)) / kFullScale;
}

double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-6)); }

// The size that `fraction` of all the values stay under.
double Percentile(std::vector<double> values, double fraction) {
    auto nth = values.begin() + static_cast<long>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

// Steps (order 1) or changes of step (order 2) between adjacent samples of the clip played in a
// loop: those inside the clip, and the largest of those that straddle the seam.
struct Differences {
    std::vector<double> inside;
    double seam = 0.0;
};

Differences DifferencesOf(const std::vector<std::int16_t>& s, std::size_t order) {
    std::size_t n = s.size();
    auto at = [&s, n](std::size_t i) { return static_cast<double>(s[i % n]); };
    Differences d;
    for (std::size_t i = 0; i < n; ++i) {
        double v = order == 1 ? std::abs(at(i + 1) - at(i)) : std::abs(at(i + 2) - 2.0 * at(i + 1) + at(i));
        if (i + order >= n)
            d.seam = std::max(d.seam, v);
        else
            d.inside.push_back(v);
    }
    return d;
}

// Change of loudness between the `window` samples before `at` and those from `at` on, looping.
double LoudnessJumpDb(const std::vector<std::int16_t>& s, std::size_t at, std::size_t window) {
    return std::abs(Db(Rms(s, at + s.size() - window, window)) - Db(Rms(s, at, window)));
}

// In-place radix-2 transform; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Energy per octave band (50 Hz .. Nyquist) in dB relative to the clip's total: the timbre.
std::vector<double> BandProfile(const std::vector<std::int16_t>& s) {
    static constexpr double kEdges[] = {50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 22050};
    constexpr std::size_t kFrame = 2048;
    std::vector<double> power(kFrame / 2, 0.0);
    // Every other frame is plenty for an average over a whole clip.
    for (std::size_t start = 0; start + kFrame <= s.size(); start += 2 * kFrame) {
        std::vector<std::complex<double>> frame(kFrame);
        for (std::size_t i = 0; i < kFrame; ++i) {
            double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
            frame[i] = hann * s[start + i];
        }
        Fft(frame);
        for (std::size_t k = 0; k < kFrame / 2; ++k) power[k] += std::norm(frame[k]);
    }
    std::vector<double> bands(std::size(kEdges) - 1, 1e-12);
    double total = 1e-12;
    for (std::size_t k = 1; k < kFrame / 2; ++k) {
        double hz = static_cast<double>(k) * 44100.0 / kFrame;
        for (std::size_t b = 0; b + 1 < std::size(kEdges); ++b)
            if (hz >= kEdges[b] && hz < kEdges[b + 1]) bands[b] += power[k];
        total += power[k];
    }
    for (double& band : bands) band = std::max(-60.0, 10.0 * std::log10(band / total));
    return bands;
}

// Loudness over time in 20 ms frames, relative to the loudest frame: the rhythm and shape.
std::vector<double> Envelope(const std::vector<std::int16_t>& s) {
    constexpr std::size_t kFrame = 882;
    std::vector<double> env;
    for (std::size_t start = 0; start + kFrame <= s.size(); start += kFrame) env.push_back(Rms(s, start, kFrame));
    double top = *std::max_element(env.begin(), env.end());
    for (double& e : env) e /= top;
    return env;
}

struct Character {
    std::vector<double> profile;
    double variation;   // spread of the envelope: steady drones low, sparse knocks high
    double quietShare;  // share of frames below a tenth of the loudest
};

Character Describe(const std::vector<std::int16_t>& s) {
    std::vector<double> env = Envelope(s);
    double mean = 0.0, var = 0.0, quiet = 0.0;
    for (double e : env) mean += e;
    mean /= static_cast<double>(env.size());
    for (double e : env) {
        var += (e - mean) * (e - mean);
        quiet += e < 0.1 ? 1.0 : 0.0;
    }
    return {BandProfile(s), std::sqrt(var / static_cast<double>(env.size())) / mean,
            quiet / static_cast<double>(env.size())};
}

double TimbreDistanceDb(const Character& a, const Character& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.profile.size(); ++i)
        sum += (a.profile[i] - b.profile[i]) * (a.profile[i] - b.profile[i]);
    return std::sqrt(sum / static_cast<double>(a.profile.size()));
}

// ---- What the app expects

// Every row of the sound table, with the length the app can live with: the beep is heard up to
// five times a second and the wheel's click once per notch, so those two must stay short.
struct Expected {
    std::string_view name;
    SoundKind kind;
    double minSeconds;
    double maxSeconds;
};

Expected ExpectedOf(const SoundRow& row) {
    if (row.name == "emf_bip1_sound") return {row.name, row.kind, 0.06, 0.12};
    if (row.name == "wheel") return {row.name, row.kind, 0.02, 0.04};
    if (row.kind == SoundKind::Loop) return {row.name, row.kind, 2.0, 5.0};
    return {row.name, row.kind, 0.05, 3.0};
}

std::vector<Expected> AllExpected() {
    std::vector<Expected> out;
    for (const SoundRow& row : AllSounds()) out.push_back(ExpectedOf(row));
    return out;
}
const std::vector<Expected> kSounds = AllExpected();

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

void PrintTo(const Expected& expected, std::ostream* os) { *os << expected.name; }

std::filesystem::path PathOf(std::string_view name) { return kSoundDir / (std::string(name) + ".wav"); }

std::optional<WavClip> Load(std::string_view name) { return ParseWav(ReadBytes(PathOf(name))); }

// ---- Every clip on its own

class SoundClipTest : public testing::TestWithParam<Expected> {};

TEST_P(SoundClipTest, IsAudibleCleanPcmOfTheRightLength) {
    const Expected& expected = GetParam();
    ASSERT_TRUE(std::filesystem::exists(PathOf(expected.name))) << PathOf(expected.name);
    std::optional<WavClip> clip = Load(expected.name);
    ASSERT_TRUE(clip.has_value()) << expected.name << " is not a readable WAV file";
    EXPECT_EQ(clip->format, 1) << "PCM";
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->bitsPerSample, 16);
    EXPECT_GE(clip->Seconds(), expected.minSeconds);
    EXPECT_LE(clip->Seconds(), expected.maxSeconds);
    ASSERT_GT(clip->samples.size(), 1000u);

    // Under the level where the app's mix starts to limit, so a clip alone passes it untouched.
    EXPECT_LE(Peak(clip->samples), soundgen::kPeakCeiling + 1.0 / kFullScale) << "peak above the mix's threshold";
    EXPECT_GT(Db(Rms(clip->samples, 0, clip->samples.size())), -45.0) << "nearly silent";
    EXPECT_LT(std::abs(Mean(clip->samples)), 0.003) << "DC offset";
}

TEST_P(SoundClipTest, HasNoClickAtItsEdgesOrSeam) {
    const Expected& expected = GetParam();
    std::optional<WavClip> clip = Load(expected.name);
    ASSERT_TRUE(clip.has_value());
    const std::vector<std::int16_t>& s = clip->samples;
    if (expected.kind == SoundKind::Effect) {
        // A one-shot starts and stops in silence.
        EXPECT_LE(std::abs(s.front()), 64) << "first sample";
        EXPECT_LE(std::abs(s.back()), 64) << "last sample";
    } else {
        // Played in a loop, the step from the last sample to the first must be no larger than the
        // clip's ordinary (median) step, so the seam cannot click however steep the sound is
        // around it; a click also stands out by its change of slope; and the loudness must carry
        // on across the seam no more abruptly than it changes anywhere inside.
        Differences steps = DifferencesOf(s, 1);
        const double ordinary = Median(steps.inside);
        EXPECT_LE(steps.seam, std::max(8.0, ordinary))
            << "the step from the last sample to the first is larger than the clip's ordinary steps";
        // A player fades a loop in over a few milliseconds; still, a hum starts near zero, and only
        // a noise (heard the moment it starts, see below) may open mid-sound.
        if (FindSoundRow(expected.name)->level != SoundLevel::Noise) {
            EXPECT_LE(std::abs(s.front()), std::max(128.0, ordinary)) << "first sample";
        }
        Differences bends = DifferencesOf(s, 2);
        EXPECT_LE(bends.seam, std::max(8.0, Percentile(bends.inside, 0.99))) << "change of slope across the seam";
        constexpr std::size_t kWindow = 2205;  // 50 ms
        double inside = 0.0;
        for (std::size_t at = kWindow; at + kWindow <= s.size(); at += kWindow)
            inside = std::max(inside, LoudnessJumpDb(s, at, kWindow));
        double seam = LoudnessJumpDb(s, 0, kWindow);
        EXPECT_LE(seam, std::max(3.0, inside) + 3.0) << "loudness jumps by " << seam << " dB at the seam";
    }
}

std::vector<double> AsDoubles(const std::vector<std::int16_t>& s, std::size_t count) {
    std::vector<double> out;
    for (std::size_t i = 0; i < std::min(count, s.size()); ++i) out.push_back(s[i] / kFullScale);
    return out;
}

TEST_P(SoundClipTest, MatchesItsLevelsLoudnessAndCarriesOnSmallSpeakers) {
    // Loudness, not peaks, evens out a kind: each clip within 1 LU of its level's target.
    const Expected& expected = GetParam();
    std::optional<WavClip> clip = Load(expected.name);
    ASSERT_TRUE(clip.has_value());
    const std::vector<double> samples = AsDoubles(clip->samples, clip->samples.size());
    const SoundLevel level = FindSoundRow(expected.name)->level;
    const double lufs = soundgen::Loudness(samples, soundgen::SpanOf(expected.kind));
    EXPECT_NEAR(lufs, soundgen::TargetLoudness(level), 1.0) << "LUFS";
    // At least half its energy where a laptop's or a phone's speaker plays (above 200 Hz).
    std::vector<double> bands = BandProfile(clip->samples);
    double above = 0.0;
    for (std::size_t b = 2; b < bands.size(); ++b) above += std::pow(10.0, bands[b] / 10.0);
    EXPECT_GE(10.0 * std::log10(above), -3.5) << "dB of the energy above 200 Hz";
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundClipTest, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// The radio's paranormal noises.
std::vector<Expected> Noises() {
    std::vector<Expected> out;
    for (const Expected& e : kSounds)
        if (FindSoundRow(e.name)->level == SoundLevel::Noise) out.push_back(e);
    return out;
}

class NoiseClipTest : public testing::TestWithParam<Expected> {};

TEST_P(NoiseClipTest, IsHeardFromItsFirstMoment) {
    // The radio stops a noise at the next wheel click, a few degrees on: its first 100 ms must
    // already sound like it, within 6 LU of its loudness, not a quiet lead-in.
    const Expected& expected = GetParam();
    std::optional<WavClip> clip = Load(expected.name);
    ASSERT_TRUE(clip.has_value());
    const double whole =
        soundgen::Loudness(AsDoubles(clip->samples, clip->samples.size()), soundgen::LoudnessSpan::Integrated);
    const double opening = soundgen::Loudness(AsDoubles(clip->samples, 4410), soundgen::LoudnessSpan::WholeClip);
    EXPECT_NEAR(opening, whole, 6.0) << "LUFS of the first 100 ms against the whole loop's";
}

INSTANTIATE_TEST_SUITE_P(Noises, NoiseClipTest, testing::ValuesIn(Noises()),
                         [](const testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

// ---- Families that must not sound alike

void ExpectAllDistinct(const std::vector<std::string>& names) {
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<Character> characters;
    for (const std::string& name : names) {
        bytes.push_back(ReadBytes(PathOf(name)));
        std::optional<WavClip> clip = ParseWav(bytes.back());
        ASSERT_TRUE(clip.has_value()) << name;
        characters.push_back(Describe(clip->samples));
    }
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            EXPECT_NE(bytes[a], bytes[b]) << names[a] << " and " << names[b] << " are the same file";
            // Alike in timbre is fine if the shape in time differs, and the other way round.
            double timbre = TimbreDistanceDb(characters[a], characters[b]);
            double shape = std::abs(characters[a].variation - characters[b].variation) +
                           std::abs(characters[a].quietShare - characters[b].quietShare);
            EXPECT_TRUE(timbre > 2.0 || shape > 0.15)
                << names[a] << " and " << names[b] << " sound alike: band profiles " << timbre
                << " dB apart, envelopes " << shape;
        }
    }
}

std::vector<std::string> Family(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

TEST(SoundFamiliesTest, ParanormalNoisesAreAllDifferent) { ExpectAllDistinct(Family("noise_", 15)); }

TEST(SoundFamiliesTest, RadioSnippetsAreAllDifferent) { ExpectAllDistinct(Family("radio_", 4)); }

TEST(SoundFamiliesTest, SovietBeepsRiseInPitch) {
    // Low, mid, high: each mode's beep must sound clearly higher than the one before.
    double previous = 0.0;
    for (int mode = 0; mode < 3; ++mode) {
        std::optional<WavClip> clip = Load("soviet_beep_" + std::to_string(mode));
        ASSERT_TRUE(clip.has_value());
        // Zero crossings per second track the fundamental of a buzzer well enough.
        const std::vector<std::int16_t>& s = clip->samples;
        int crossings = 0;
        for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
        double rate = crossings / clip->Seconds();
        EXPECT_GT(rate, previous * 1.2) << "soviet_beep_" << mode;
        previous = rate;
    }
}

// ---- Determinism

TEST(SoundgenDeterminismTest, RegeneratingGivesTheSameBytes) {
    // Seeds come from the names, never from the clock or from addresses: a second run of the
    // generator must reproduce the built files exactly.
    std::filesystem::path tool = std::filesystem::path(ECTO_TEST_BINARY_DIR) / "tools" / "soundgen" / "ecto_soundgen";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    std::filesystem::path fresh = std::filesystem::path(ECTO_TEST_BINARY_DIR) / "soundgen_determinism";
    std::filesystem::remove_all(fresh);
    std::string command = "\"" + tool.string() + "\" \"" + fresh.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const Expected& expected : kSounds) {
        std::string file = std::string(expected.name) + ".wav";
        EXPECT_EQ(ReadBytes(fresh / file), ReadBytes(kSoundDir / file)) << file << " differs between runs";
    }
    std::filesystem::remove_all(fresh);
}

}  // namespace
}  // namespace ecto
