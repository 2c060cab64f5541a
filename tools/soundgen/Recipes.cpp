#include "tools/soundgen/Recipes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

#include "tools/soundgen/Layers.h"
#include "tools/soundgen/Loudness.h"

namespace ecto::soundgen {
namespace {

// ---- Helpers shared by the recipes

// A slow modulator that completes a whole number of cycles per loop.
double Lfo(double t, double loopSeconds, double cycles, double phase) {
    return std::sin(kTwoPi * (cycles * t / loopSeconds + phase));
}

// Normalises, then saturates: the same drive means the same warmth whatever the raw level.
void Saturate(Buffer& buffer, double drive) {
    NormalizePeak(buffer, 1.0);
    for (double& x : buffer) x = SoftClip(x, drive);
}

void ReverbLooped(Buffer& loop, Reverb room, double dry, double wet) {
    ProcessLooped(loop, [&room, dry, wet](double x) { return dry * x + wet * room.Process(x); });
}

// Eases a one-shot in and out over the given times.
Buffer Swell(Buffer buffer, double inSeconds, double outSeconds) {
    double length = TimeOf(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        double t = TimeOf(i);
        buffer[i] *= Smoothstep(t / inSeconds) * Smoothstep((length - t) / outSeconds);
    }
    return buffer;
}

std::uint64_t SeedFor(std::string_view name) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return hash;
}

// ---- EMF meter

Buffer EmfOn(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // The switch: a bright contact click over the thump of the case.
    AddHit(out, 0.002, 0.8, {{180, 0.018, 0.6}, {1250, 0.006, 0.35}, {3400, 0.003, 0.25}}, ctx.rng, 0.0012, 4200);
    // The circuit spins up: a pulse wave sweeping up fast and settling, its filter opening with
    // it, the whirr quickening as it goes.
    Oscillator core, sub, whirr;
    Svf tone;
    constexpr double kStart = 0.03, kRise = 0.38;
    for (std::size_t i = SampleCount(kStart); i < out.size(); ++i) {
        double t = TimeOf(i) - kStart;
        double x = Clamp01(t / kRise);
        double rise = 1.0 - (1.0 - x) * (1.0 - x);
        double hz = 160.0 * std::pow(8.0, rise);
        double env = Smoothstep(t / 0.04) * (t < kRise ? 1.0 : ExpDecay(t - kRise, 0.07));
        double wobble = 0.8 + 0.2 * whirr.Sine(25.0 + 55.0 * rise);
        if (i % 16 == 0) tone.Set(2.5 * hz + 300.0, 1.3);
        double v = 0.6 * core.Pulse(hz, 0.35) + 0.5 * sub.Sine(0.5 * hz);
        out[i] += 0.6 * env * wobble * tone.Process(v).low;
    }
    // A clean 'ready' ping at the top of the sweep.
    constexpr double kPing = kStart + kRise - 0.01;
    for (std::size_t i = SampleCount(kPing); i < out.size(); ++i) {
        double t = TimeOf(i) - kPing;
        out[i] += 0.28 * std::sin(kTwoPi * 2560.0 * t) * AttackDecay(t, 0.006, 0.06);
    }
    Saturate(out, 1.5);
    return out;
}

Buffer EmfOff(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // A duller click than switching on: the contact opening.
    AddHit(out, 0.002, 0.8, {{140, 0.02, 0.7}, {900, 0.008, 0.35}, {2600, 0.003, 0.2}}, ctx.rng, 0.0015, 2800);
    // The circuit winds down like a discharging capacitor: the pitch falls exponentially, the
    // whirr slows and the filter closes.
    Oscillator core, sub, whirr;
    Svf tone;
    constexpr double kStart = 0.02;
    for (std::size_t i = SampleCount(kStart); i < out.size(); ++i) {
        double t = TimeOf(i) - kStart;
        double fall = std::exp(-t / 0.13);
        double hz = 70.0 + 1100.0 * fall;
        double env = Smoothstep(t / 0.015) * (0.25 + 0.75 * fall) * ExpDecay(t, 0.2);
        double wobble = 0.8 + 0.2 * whirr.Sine(8.0 + 50.0 * fall);
        if (i % 16 == 0) tone.Set(2.2 * hz + 200.0, 1.3);
        double v = 0.6 * core.Pulse(hz, 0.35) + 0.5 * sub.Sine(0.5 * hz);
        out[i] += 0.6 * env * wobble * tone.Process(v).low;
    }
    Saturate(out, 1.5);
    return out;
}

Buffer EmfHum(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds, mains = ctx.Fit(50.0);
    // Mains hum: the transformer's 100 Hz strongest, then the fundamental and a tail of harmonics.
    static constexpr double kHarmonics[10] = {0.55, 1.0, 0.45, 0.3, 0.18, 0.12, 0.05, 0.06, 0.02, 0.04};
    std::vector<RotatingSine> harmonics;
    for (int h = 1; h <= 10; ++h) harmonics.emplace_back(h * mains, ctx.rng.Uniform());
    Biquad buzzBand;
    buzzBand.SetBandPass(1400.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double hum = 0.0;
        for (int h = 0; h < 10; ++h) {
            hum += kHarmonics[h] * harmonics[h].Sin();
            harmonics[h].Advance();
        }
        double wobble = 1.0 + 0.15 * Lfo(t, loop, 1, 0.0) + 0.07 * Lfo(t, loop, 3, 0.3);
        // The buzz of a loaded core: the hum clipped hard and band-passed, swelling and fading.
        double buzz = buzzBand.Process(SoftClip(1.5 * hum, 3.0)) * (0.5 + 0.5 * Lfo(t, loop, 2, 0.1));
        out[i] = 0.5 * hum * wobble + 0.3 * buzz + 0.006 * ctx.rng.Bipolar();
    }
    AddCrackle(out, 5.0, 0.12, ctx.rng, 3500.0);
    CrossfadeLoop(out, ctx.Count());
    return out;
}

Buffer EmfBip(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // A clean sine with a whisper of harmonics and a tiny downward flick at the start: crisp, yet
    // soft enough to hear five times a second.
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double w = kTwoPi * phase;
        out[i] = AttackDecay(t, 0.002, 0.024) * (std::sin(w) + 0.12 * std::sin(2 * w) + 0.04 * std::sin(3 * w));
        phase += 2350.0 * (1.0 + 0.03 * ExpDecay(t, 0.004)) / kSampleRate;
    }
    return out;
}

// ---- Soviet meter

Buffer SovietToggle(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // A heavy toggle: the lever leaves its detent with a small tick, the contact block slams home
    // in the steel case, and bounces twice.
    AddHit(out, 0.003, 0.25, {{2200, 0.004, 1.0}, {5100, 0.002, 0.6}}, ctx.rng, 0.0008, 6000);
    AddHit(out, 0.018, 1.0,
           {{140, 0.035, 0.8}, {410, 0.022, 0.7}, {1130, 0.012, 0.6}, {2650, 0.007, 0.5}, {3900, 0.004, 0.35}}, ctx.rng,
           0.002, 2500);
    AddHit(out, 0.052, 0.3, {{1130, 0.008, 0.5}, {2900, 0.004, 0.4}}, ctx.rng, 0.001, 3000);
    AddHit(out, 0.081, 0.12, {{1180, 0.006, 0.5}, {3000, 0.003, 0.4}}, ctx.rng, 0.001, 3200);
    Saturate(out, 2.0);
    return out;
}

Buffer SovietRotary(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // A rotary range switch: the wiper ratchets over two small teeth, then the heavy detent drops
    // into place with a low clunk and the return spring rings faintly.
    AddHit(out, 0.004, 0.12, {{3300, 0.003, 1.0}}, ctx.rng, 0.0006, 5000);
    AddHit(out, 0.015, 0.18, {{3100, 0.003, 1.0}, {1700, 0.004, 0.4}}, ctx.rng, 0.0006, 4500);
    AddHit(out, 0.032, 1.0,
           {{95, 0.05, 0.9}, {300, 0.03, 0.8}, {780, 0.018, 0.6}, {1650, 0.01, 0.45}, {5200, 0.06, 0.06}}, ctx.rng,
           0.003, 1800);
    AddHit(out, 0.068, 0.25, {{780, 0.01, 0.6}, {1650, 0.006, 0.45}}, ctx.rng, 0.0015, 2000);
    Saturate(out, 2.0);
    return out;
}

Buffer SovietBeep(RenderContext& ctx, double hz) {
    Buffer out(ctx.Count(), 0.0);
    // An electromagnetic buzzer: a rough pulse wave through the resonance of its housing, the
    // pitch pulling up as the supply settles, a touch of mains ripple on top. Heard every fifth
    // of a second at full reading, so its edge is rounded off: a mild housing, a dark top.
    Oscillator osc;
    Biquad housing, top;
    housing.SetPeak(2600.0, 2.0, 4.0);
    top.SetLowPass(2600.0, 0.7071);
    double held = ctx.seconds - 0.03;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double env = Adsr(t, held, {0.008, 0.03, 0.85, 0.025});
        double settle = 1.0 - 0.04 * ExpDecay(t, 0.008);
        double ripple = 1.0 + 0.03 * std::sin(kTwoPi * 100.0 * t);
        double v = SoftClip(0.5 * osc.Pulse(hz * settle, 0.42) * ripple, 1.3);
        out[i] = env * top.Process(housing.Process(v));
    }
    return out;
}

Buffer SovietBeepLow(RenderContext& ctx) { return SovietBeep(ctx, 620.0); }
Buffer SovietBeepMid(RenderContext& ctx) { return SovietBeep(ctx, 880.0); }
Buffer SovietBeepHigh(RenderContext& ctx) { return SovietBeep(ctx, 1240.0); }

// ---- Two-winged scanner

Buffer ScannerDrone(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds, pulseHz = ctx.Fit(2.0);
    // Two saws a quarter hertz apart and a fifth, through a resonant filter that opens on every
    // pulse; a glassy pad above; every pulse a tiny clock blip, alternating in pitch.
    Oscillator a, b(0.3), c(0.6), padLow, padHigh;
    Svf sweep, air;
    PinkNoise pink;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double sincePulse = std::fmod(t * pulseHz, 1.0) / pulseHz;
        double pulse = AttackDecay(sincePulse, 0.015, 0.11);
        if (i % 16 == 0) {
            sweep.Set(220.0 + 1300.0 * pulse + 150.0 * Lfo(t, loop, 1, 0.0), 3.5);
            air.Set(1800.0 + 1200.0 * Lfo(t, loop, 1, 0.25), 2.0);
        }
        double drone = a.Saw(ctx.Fit(55.0)) + b.Saw(ctx.Fit(55.25)) + 0.6 * c.Saw(ctx.Fit(82.5));
        double body = sweep.Process(drone).low * (0.75 + 0.25 * pulse);
        double pad =
            (padLow.Sine(ctx.Fit(440.0)) + 0.7 * padHigh.Sine(ctx.Fit(660.5))) * (0.6 + 0.4 * Lfo(t, loop, 2, 0.0));
        bool even = static_cast<long>(t * pulseHz) % 2 == 0;
        double blip = std::sin(kTwoPi * (even ? 1760.0 : 2637.0) * sincePulse) * AttackDecay(sincePulse, 0.002, 0.025);
        out[i] = 0.35 * body + 0.06 * pad + 0.05 * blip + 0.05 * air.Process(pink.Next(ctx.rng)).band;
    }
    Saturate(out, 1.3);
    CrossfadeLoop(out, ctx.Count());
    return out;
}

Buffer ScannerPing(RenderContext& ctx) {
    Buffer dry(ctx.Count(), 0.0);
    // Sonar: a pure ping with a faint bell partial, then the water answering with a soft echo.
    for (std::size_t i = 0; i < dry.size(); ++i) {
        double t = TimeOf(i);
        double w = kTwoPi * 1320.0 * t;
        dry[i] = AttackDecay(t, 0.003, 0.09) * (std::sin(w) + 0.08 * std::sin(2.76 * w) * ExpDecay(t, 0.03));
    }
    Reverb water(1.3, 1.1, 5000.0);
    DelayLine echo(0.2);
    Buffer out(dry.size(), 0.0);
    for (std::size_t i = 0; i < dry.size(); ++i) {
        double e = echo.Read(0.12);
        echo.Write(dry[i]);
        out[i] = dry[i] + 0.35 * e + 0.6 * water.Process(dry[i] + 0.35 * e);
    }
    return Swell(std::move(out), 0.001, 0.15);
}

Buffer ScannerChirp(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // Two quick upward chirps, the second higher: the soft 'bee-dip' of a digital readout.
    struct Chirp {
        double start, length, fromHz, toHz, gain;
    };
    static constexpr Chirp kChirps[] = {{0.005, 0.045, 1100, 2200, 0.8}, {0.07, 0.05, 1650, 3300, 1.0}};
    for (const Chirp& c : kChirps) {
        double phase = 0.0;
        std::size_t start = SampleCount(c.start);
        for (std::size_t i = start; i < out.size(); ++i) {
            double t = TimeOf(i - start);
            double w = kTwoPi * phase;
            out[i] += c.gain * AttackDecay(t, 0.004, 0.018) * (std::sin(w) + 0.05 * std::sin(3 * w));
            phase += c.fromHz * std::pow(c.toHz / c.fromHz, Clamp01(t / c.length)) / kSampleRate;
        }
    }
    // The radar's room answers: a short echo, darker each time round, that dies away before the
    // next step of the tracer.
    DelayLine echo(0.1);
    OnePole dark;
    dark.SetCutoff(3500.0);
    for (double& x : out) {
        double e = echo.Read(0.075);
        echo.Write(x + 0.45 * dark.LowPass(e));
        x += 0.5 * e;
    }
    return Swell(std::move(out), 0.0005, 0.08);
}

// ---- Valve radio

Buffer RadioHiss(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds;
    // Band static from the aerial, a little warmer in the middle and breathing slowly; the hum of
    // the heaters; and a far-off carrier that comes and goes as a whisper of a whistle.
    Biquad low, lower, high, warm;
    low.SetLowPass(4000.0, 0.7071);
    lower.SetLowPass(6000.0, 0.7071);
    high.SetHighPass(300.0, 0.7071);
    warm.SetPeak(1200.0, 0.8, 3.0);
    const double hum = ctx.Fit(100.0), birdie = ctx.Fit(1180.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double level = 1.0 + 0.12 * Lfo(t, loop, 1, 0.0) + 0.06 * Lfo(t, loop, 5, 0.4);
        double hiss = warm.Process(lower.Process(low.Process(high.Process(ctx.rng.Bipolar()))));
        double heaters = std::sin(kTwoPi * hum * t) + 0.5 * std::sin(kTwoPi * 1.5 * hum * t + 0.5);
        double comeGo = 0.5 + 0.5 * Lfo(t, loop, 2, 0.1);
        double whistle = std::sin(kTwoPi * birdie * t) * comeGo * comeGo * comeGo;
        out[i] = 0.4 * hiss * level + 0.03 * heaters + 0.012 * whistle;
    }
    AddCrackle(out, 10.0, 0.4, ctx.rng, 1800.0);
    Saturate(out, 1.2);
    CrossfadeLoop(out, ctx.Count());
    return out;
}

Buffer Wheel(RenderContext& ctx) {
    Buffer out(ctx.Count(), 0.0);
    // A dry plastic detent: a tiny bright tick with almost no ring.
    AddHit(out, 0.001, 1.0, {{2900, 0.0016, 0.6}, {5300, 0.001, 0.4}, {1150, 0.0025, 0.35}}, ctx.rng, 0.0006, 4500);
    return out;
}

Buffer Radio1(RenderContext& ctx) {
    // Up the band: lingering on a man talking, then on past a faint organ.
    double s = ctx.seconds;
    std::vector<Station> stations;
    stations.push_back(
        {1.6, Babble(s, {.pitchHz = 95, .formantScale = 0.95, .syllablesPerSecond = 4.8}, ctx.rng), 1.0});
    stations.push_back(
        {3.0, MusicSnatch(s, {.rootMidi = 55, .beatsPerMinute = 100, .band = Band::Organ}, ctx.rng), 0.6});
    Curve dial{{0.0, 0.0}, {0.6, 1.3}, {1.5, 1.65}, {1.9, 1.8}, {2.4, 3.1}};
    return Swell(RadioPass(s, dial, std::move(stations), 0.5, ctx.rng), 0.12, 0.3);
}

Buffer Radio2(RenderContext& ctx) {
    // A brass band drifts in from behind a whistling carrier, plays a bar, and is lost again.
    double s = ctx.seconds;
    std::vector<Station> stations;
    stations.push_back(
        {0.0, MusicSnatch(s, {.rootMidi = 57, .beatsPerMinute = 128, .band = Band::Brass}, ctx.rng), 1.0});
    stations.push_back({0.55, Buffer(), 0.8});
    Curve dial{{0.0, -1.3}, {0.8, -0.1}, {2.0, 0.08}, {2.8, 1.5}};
    return Swell(RadioPass(s, dial, std::move(stations), 0.3, ctx.rng), 0.15, 0.3);
}

Buffer Radio3(RenderContext& ctx) {
    // A quick twist across the dial: a woman's voice flashes past, a carrier shrieks, a man
    // mutters and is gone.
    double s = ctx.seconds;
    std::vector<Station> stations;
    stations.push_back(
        {0.9, Babble(s, {.pitchHz = 210, .formantScale = 1.2, .syllablesPerSecond = 5.5}, ctx.rng), 1.0});
    stations.push_back({1.9, Buffer(), 1.0});
    stations.push_back({2.9, Babble(s, {.pitchHz = 100, .syllablesPerSecond = 5.0}, ctx.rng), 0.7});
    Curve dial{{0.0, 0.0}, {0.5, 0.8}, {0.8, 1.05}, {1.3, 2.3}, {1.8, 3.6}};
    return Swell(RadioPass(s, dial, std::move(stations), 0.8, ctx.rng), 0.08, 0.25);
}

Buffer Radio4(RenderContext& ctx) {
    // Two stations bleeding into each other in deep fading: plucked strings and a slow speaker,
    // the dial rocking between them before running on to a bare carrier.
    double s = ctx.seconds;
    std::vector<Station> stations;
    MusicShape strings{.rootMidi = 50, .beatsPerMinute = 84, .band = Band::Strings, .minor = true};
    stations.push_back({0.0, MusicSnatch(s, strings, ctx.rng), 1.0});
    VoiceShape speaker{.pitchHz = 140, .formantScale = 1.1, .syllablesPerSecond = 3.6, .pitchSwing = 0.3};
    stations.push_back({0.9, Babble(s, speaker, ctx.rng), 0.9});
    stations.push_back({2.0, Buffer(), 0.6});
    Curve dial{{0.0, -0.6}, {0.9, 0.15}, {1.6, 0.95}, {2.3, 0.5}, {3.0, 1.6}};
    Buffer pass = RadioPass(s, dial, std::move(stations), 0.55, ctx.rng);
    // Short-wave fading: the whole signal sinks almost away and comes back, twice.
    for (std::size_t i = 0; i < pass.size(); ++i)
        pass[i] *= 0.1 + 0.9 * Smoothstep(0.5 + 0.8 * std::sin(kTwoPi * (0.7 * TimeOf(i) + 0.1)));
    return Swell(std::move(pass), 0.2, 0.35);
}

// ---- Paranormal noises (loops)

Buffer Whispers(RenderContext& ctx) {
    const double loop = ctx.seconds, length = TimeOf(ctx.CountWithOverhang());
    // Two whisperers, one nearer, in phrases that come and go, in a small dead room.
    Buffer nearer = Babble(length, {.formantScale = 1.1, .syllablesPerSecond = 3.4, .whisper = true}, ctx.rng);
    Buffer farther = Babble(length, {.formantScale = 1.3, .syllablesPerSecond = 2.7, .whisper = true}, ctx.rng);
    Buffer out(ctx.CountWithOverhang(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double phraseA = Smoothstep(0.5 + 0.9 * Lfo(t, loop, 2, 0.0));
        double phraseB = Smoothstep(0.5 + 0.9 * Lfo(t, loop, 3, 0.4));
        out[i] = nearer[i] * phraseA + 0.55 * farther[i] * phraseB;
    }
    Biquad breathTop;
    breathTop.SetLowPass(7000.0, 0.7071);
    for (double& x : out) x = breathTop.Process(x);
    CrossfadeLoop(out, ctx.Count());
    ReverbLooped(out, Reverb(1.2, 1.6, 5000.0), 1.0, 0.35);
    return out;
}

Buffer Moan(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds, base = ctx.Fit(105.0), vibrato = ctx.Fit(4.8) * loop;
    // A low voice moaning 'oo-oh': the pitch glides up and sinks back; whole-cycle modulators keep
    // its phase meeting itself at the seam.
    Oscillator glottis;
    FormantFilter tract;
    OnePole dark;
    dark.SetCutoff(1800.0);
    PinkNoise breath;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        // Two moans per loop; each rises as it swells and sinks as it dies away.
        double rise = Lfo(t, loop, 2, -0.25);
        double hz = base + 32.0 * rise + 7.0 * Lfo(t, loop, 1, 0.1) + 1.3 * Lfo(t, loop, vibrato, 0.0);
        if (i % 32 == 0) tract.Set(BlendVowels(kVowelU, kVowelO, 0.5 + 0.5 * rise), 0.95, 1.3);
        double swell = 0.2 + 0.8 * Smoothstep(0.55 + 0.6 * rise);
        double source = glottis.Saw(hz) + 0.25 * breath.Next(ctx.rng);
        out[i] = swell * dark.LowPass(tract.Process(source));
    }
    CrossfadeLoop(out, ctx.Count());
    ReverbLooped(out, Reverb(1.6, 2.4, 3000.0), 0.8, 0.5);
    return out;
}

Buffer ChildHum(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    // A little tune hummed far down a corridor by a child, legato, with a breath before it comes
    // round again. Each note: start time and pitch.
    static constexpr std::pair<double, double> kTune[] = {{0.15, 76}, {0.75, 79}, {1.15, 76}, {1.55, 74},
                                                          {2.35, 72}, {2.75, 74}, {3.15, 76}, {3.55, 72}};
    constexpr double kEnd = 4.45;
    std::vector<std::pair<double, double>> points;
    for (std::size_t n = 0; n < std::size(kTune); ++n) {
        double next = n + 1 < std::size(kTune) ? kTune[n + 1].first : kEnd;
        points.push_back(kTune[n]);
        points.push_back({next - 0.07, kTune[n].second});
    }
    Curve pitch(std::move(points));
    Oscillator glottis;
    FormantFilter tract;
    tract.Set(kVowelU, 1.45, 1.2);
    Biquad muffle;
    muffle.SetLowPass(1000.0, 0.7071);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double vibrato = 1.0 + 0.008 * std::sin(kTwoPi * 5.6 * t) * Smoothstep((t - 0.3) / 0.5);
        double loud = Smoothstep((t - 0.15) / 0.12) * Smoothstep((kEnd - t) / 0.35);
        // A closed-mouth hum is nearly a pure tone: a triangle, muffled, with a trace of 'oo'.
        double source = glottis.Triangle(MidiToHz(pitch(t)) * vibrato);
        out[i] = loud * (muffle.Process(source) + 0.25 * tract.Process(source)) + 0.003 * ctx.rng.Bipolar();
    }
    CrossfadeLoop(out, ctx.Count());
    ReverbLooped(out, Reverb(1.8, 2.8, 2500.0), 0.4, 0.75);
    return out;
}

Buffer MetalShimmer(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds, base = 523.0;
    // A bowed metal bowl: inharmonic partials in close pairs that beat, each swelling at its own
    // slow rate, with airy shimmer above, and one strike per loop that sets it ringing harder.
    struct Partial {
        double ratio, gain;
        int swells;
        double phase;
    };
    static constexpr Partial kPartials[] = {{1.0, 1.0, 1, 0.0},    {1.0065, 0.8, 2, 0.3}, {2.32, 0.6, 3, 0.1},
                                            {2.335, 0.45, 1, 0.6}, {4.25, 0.35, 2, 0.45}, {6.63, 0.22, 4, 0.2},
                                            {9.38, 0.12, 3, 0.7}};
    std::vector<RotatingSine> tones, swells;
    for (const Partial& p : kPartials) {
        tones.emplace_back(ctx.Fit(base * p.ratio), p.phase);
        swells.emplace_back(p.swells / loop, p.phase);
    }
    Svf sheen;
    sheen.Set(7000.0, 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double v = 0.0;
        for (std::size_t k = 0; k < tones.size(); ++k) {
            v += kPartials[k].gain * (0.55 + 0.45 * swells[k].Sin()) * tones[k].Sin();
            tones[k].Advance();
            swells[k].Advance();
        }
        double flicker = 0.5 + 0.3 * Lfo(t, loop, 3, 0.0) + 0.2 * Lfo(t, loop, 5, 0.4);
        out[i] = 0.3 * v + 0.035 * flicker * sheen.Process(ctx.rng.Bipolar()).band;
    }
    CrossfadeLoop(out, ctx.Count());
    Buffer strike(3 * ctx.Count(), 0.0);
    AddHit(strike, 0.3, 0.5,
           {{ctx.Fit(base), 1.6, 1.0},
            {ctx.Fit(base * 2.32), 0.9, 0.6},
            {ctx.Fit(base * 4.25), 0.5, 0.4},
            {ctx.Fit(base * 6.63), 0.3, 0.25}},
           ctx.rng, 0.002, 4000.0);
    FoldLoop(strike, ctx.Count());
    Mix(out, strike, 1.0);
    ReverbLooped(out, Reverb(1.4, 2.0, 7000.0), 0.9, 0.3);
    return out;
}

void AddThump(Buffer& buffer, double time, double gain, double hz, Rng& rng) {
    std::size_t start = SampleCount(time);
    std::size_t end = std::min(buffer.size(), start + SampleCount(0.75));
    OnePole thud;
    thud.SetCutoff(250.0);
    double phase = 0.0;
    for (std::size_t i = start; i < end; ++i) {
        double t = TimeOf(i - start);
        double tone = std::sin(kTwoPi * phase) * AttackDecay(t, 0.006, 0.085);
        double knock = 3.0 * thud.LowPass(rng.Bipolar()) * AttackDecay(t, 0.003, 0.03);
        buffer[i] += gain * (tone + knock);
        phase += hz * (1.0 + 0.5 * std::exp(-t / 0.025)) / kSampleRate;
    }
}

Buffer Heartbeat(RenderContext& ctx) {
    Buffer out(2 * ctx.Count(), 0.0);
    // Three slow beats per loop, each a 'lub' and a softer, higher 'dub': low sine drops with a
    // muffled thud, heard as if through the chest.
    double period = ctx.seconds / 3.0;
    for (int k = 0; k < 3; ++k) {
        AddThump(out, 0.05 + k * period, 1.0, 62.0, ctx.rng);
        AddThump(out, 0.34 + k * period, 0.65, 78.0, ctx.rng);
    }
    FoldLoop(out, ctx.Count());
    NormalizePeak(out, 1.0);
    OnePole chest;
    chest.SetCutoff(700.0);
    ProcessLooped(out, [&chest](double x) { return chest.LowPass(SoftClip(1.6 * x, 1.5)); });
    return out;
}

Buffer WindHowl(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds;
    // Wind round a building: broad rushing noise in gusts, and two narrow resonances that howl as
    // they glide, loudest in the gusts.
    PinkNoise pink;
    Svf rush, howlLow, howlHigh;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double gust = 0.55 + 0.25 * Lfo(t, loop, 1, 0.3) + 0.2 * Lfo(t, loop, 3, 0.1);
        if (i % 16 == 0) {
            rush.Set(350.0 + 500.0 * gust, 0.7);
            howlLow.Set(430.0 + 170.0 * Lfo(t, loop, 2, 0.0) + 120.0 * gust, 22.0);
            howlHigh.Set(700.0 + 230.0 * Lfo(t, loop, 3, 0.6), 28.0);
        }
        double n = pink.Next(ctx.rng);
        double howl = howlLow.Process(n).band + 0.7 * howlHigh.Process(n).band;
        out[i] = 0.4 * gust * rush.Process(n).low + 6.0 * gust * gust * howl;
    }
    CrossfadeLoop(out, ctx.Count());
    return out;
}

Buffer ReversedSwell(RenderContext& ctx) {
    // A gong and cymbal hit drenched in reverb, played backwards: it swells out of nothing and
    // snaps off, then only a faint air until it comes again.
    Buffer hit(SampleCount(2.6), 0.0);
    AddHit(hit, 0.0, 0.8,
           {{196, 1.1, 1.0}, {311, 0.8, 0.6}, {467, 0.6, 0.45}, {622, 0.45, 0.35}, {935, 0.3, 0.25}, {1410, 0.2, 0.15}},
           ctx.rng, 0.004, 2500.0);
    Biquad bright;
    bright.SetHighPass(3000.0, 0.7071);
    Reverb hall(1.8, 2.8, 4000.0);
    for (std::size_t i = 0; i < hit.size(); ++i) {
        hit[i] += 0.3 * bright.Process(ctx.rng.Bipolar()) * AttackDecay(TimeOf(i), 0.001, 0.5);
        hit[i] = 0.6 * hit[i] + 0.8 * hall.Process(hit[i]);
    }
    Reverse(hit);
    hit = Swell(std::move(hit), 0.3, 0.0005);
    Buffer air(ctx.CountWithOverhang(), 0.0);
    PinkNoise pink;
    Svf low;
    low.Set(600.0, 0.7);
    for (double& x : air) x = 0.02 * low.Process(pink.Next(ctx.rng)).low;
    CrossfadeLoop(air, ctx.Count());
    Mix(air, hit, 1.0, SampleCount(0.2));
    return air;
}

Buffer DetunedChime(RenderContext& ctx) {
    Buffer out(3 * ctx.Count(), 0.0);
    // Two chimes a hair apart in tune struck together, so every partial beats; a lower pair
    // answers halfway through.
    auto chime = [&out, &ctx](double time, double hz, double gain) {
        AddHit(out, time, gain, {{hz, 2.2, 1.0}, {hz * 2.76, 1.1, 0.5}, {hz * 5.40, 0.5, 0.3}, {hz * 8.93, 0.25, 0.15}},
               ctx.rng, 0.001, 5000.0);
    };
    chime(0.05, 880.0, 0.5);
    chime(0.05, 884.5, 0.5);
    chime(2.3, 659.3, 0.4);
    chime(2.3, 662.4, 0.4);
    FoldLoop(out, ctx.Count());
    ReverbLooped(out, Reverb(1.5, 2.5, 6000.0), 0.9, 0.4);
    return out;
}

Buffer VoiceFragments(RenderContext& ctx) {
    // Electronic voice fragments: a flat, robotic voice torn into scraps, crushed to a few bits
    // and ring-modulated, with hiss and the odd digital glitch in between.
    Buffer voice =
        Babble(TimeOf(ctx.CountWithOverhang()),
               {.pitchHz = 104, .formantScale = 1.05, .syllablesPerSecond = 5.5, .pitchSwing = 0.04}, ctx.rng);
    // Loud and squashed before the crusher, so the bits go to the voice and not to its peaks.
    NormalizePeak(voice, 1.0);
    for (double& x : voice) x = SoftClip(4.0 * x, 1.0);
    static constexpr std::pair<double, double> kScraps[] = {{0.15, 0.85}, {1.3, 1.62}, {2.1, 2.95}, {3.35, 3.6}};
    const double ring = ctx.Fit(67.0);
    Biquad phoneLow, phoneHigh;
    phoneLow.SetLowPass(3200.0, 0.7071);
    phoneHigh.SetHighPass(400.0, 0.7071);
    Oscillator glitchTone;
    double held = 0.0, glitchHz = 0.0;
    std::size_t glitchLeft = 0, glitchLength = 1;
    Buffer out(voice.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double gate = 0.0;
        for (const auto& [from, to] : kScraps)
            gate = std::max(gate, Smoothstep((t - from) / 0.01) * Smoothstep((to - t) / 0.01));
        if (i % 8 == 0) held = std::round(voice[i] * 16.0) / 16.0;  // 5.5 kHz, 5 bits
        double v = gate * held * (0.5 + 0.5 * std::sin(kTwoPi * ring * t));
        if (glitchLeft == 0 && ctx.rng.Chance(1.5 / kSampleRate)) {
            glitchLength = glitchLeft = SampleCount(ctx.rng.Range(0.01, 0.03));
            glitchHz = ctx.rng.Range(900.0, 3000.0);
        }
        if (glitchLeft > 0) {
            double u = 1.0 - static_cast<double>(glitchLeft--) / static_cast<double>(glitchLength);
            v += 0.08 * std::sin(kPi * u) * glitchTone.Pulse(glitchHz, 0.5);
        }
        out[i] = phoneLow.Process(phoneHigh.Process(v + 0.04 * ctx.rng.Bipolar() * (1.0 - 0.7 * gate)));
    }
    CrossfadeLoop(out, ctx.Count());
    Saturate(out, 2.5);  // sparse scraps: squash the peaks so the loop is not far quieter than the rest
    return out;
}

Buffer Scraping(RenderContext& ctx) {
    Buffer slips(2 * ctx.Count(), 0.0);
    // Something dragged slowly across boards: stick-slip friction, a ragged train of tiny noisy
    // slips whose rate follows the speed of the drag, each ringing the surface's resonances.
    struct Stroke {
        double start, length, rate;
    };
    static constexpr Stroke kStrokes[] = {{0.1, 1.15, 55.0}, {1.55, 1.2, 75.0}};
    for (const Stroke& s : kStrokes) {
        for (double t = s.start; t < s.start + s.length;) {
            double speed = std::sin(kPi * (t - s.start) / s.length);
            double level = speed * ctx.rng.Range(0.3, 1.0);
            std::size_t at = SampleCount(t);
            for (std::size_t k = 0; k < SampleCount(0.006) && at + k < slips.size(); ++k)
                slips[at + k] += level * ctx.rng.Bipolar() * ExpDecay(TimeOf(k), 0.0012);
            t += ctx.rng.Range(0.6, 1.4) / (s.rate * (0.5 + speed));
        }
    }
    Biquad boards[4];
    static constexpr double kBoardHz[4] = {870.0, 1730.0, 2950.0, 4400.0};
    for (int k = 0; k < 4; ++k) boards[k].SetBandPass(kBoardHz[k], 8.0 + 2.0 * k);
    Biquad grain, dull;
    grain.SetBandPass(2400.0, 0.8);
    dull.SetLowPass(5000.0, 0.7071);
    Buffer out(slips.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double x = slips[i];
        double ring =
            boards[0].Process(x) + 0.8 * boards[1].Process(x) + 0.6 * boards[2].Process(x) + 0.4 * boards[3].Process(x);
        out[i] = dull.Process(4.0 * ring + grain.Process(x));
    }
    FoldLoop(out, ctx.Count());
    Saturate(out, 2.5);  // sparse strokes: squash the peaks so the loop is not far quieter than the rest
    return out;
}

Buffer BeatingDrone(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds;
    // A dark organ drone whose doubled notes sit a fraction apart, so the chord throbs at slow,
    // different rates: half, a quarter, three quarters and one beat a second.
    static constexpr double kPairs[5][2] = {
        {73.5, 74.0}, {110.0, 110.25}, {147.0, 147.75}, {220.0, 221.0}, {440.0, 441.5}};
    static constexpr double kGains[5] = {1.0, 0.8, 0.55, 0.3, 0.12};
    std::vector<RotatingSine> tones;
    for (const auto& pair : kPairs)
        for (double hz : pair) tones.emplace_back(ctx.Fit(hz), ctx.rng.Uniform());
    Svf dark;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        double v = 0.0;
        for (std::size_t k = 0; k < tones.size(); ++k) {
            // Second and third harmonics from the fundamental's sine and cosine.
            double s = tones[k].Sin(), c = tones[k].Cos();
            v += kGains[k / 2] * (s + 0.35 * 2.0 * s * c + 0.15 * s * (3.0 - 4.0 * s * s));
            tones[k].Advance();
        }
        if (i % 32 == 0) dark.Set(900.0 + 400.0 * Lfo(t, loop, 1, 0.0), 0.9);
        out[i] = dark.Process(v).low + 0.01 * ctx.rng.Bipolar();
    }
    Saturate(out, 1.3);
    CrossfadeLoop(out, ctx.Count());
    return out;
}

Buffer Knocking(RenderContext& ctx) {
    Buffer out(2 * ctx.Count(), 0.0);
    // Three knuckle knocks on a wooden door somewhere down the hall, the last one softer.
    static constexpr std::pair<double, double> kKnocks[] = {{0.12, 1.0}, {0.4, 0.9}, {0.65, 0.7}};
    for (const auto& [time, gain] : kKnocks) {
        double k = ctx.rng.Range(0.97, 1.03);
        AddHit(out, time, gain,
               {{118 * k, 0.05, 0.7},
                {236 * k, 0.04, 0.9},
                {410 * k, 0.03, 0.6},
                {780 * k, 0.015, 0.4},
                {1450 * k, 0.008, 0.25}},
               ctx.rng, 0.003, 1200.0);
    }
    FoldLoop(out, ctx.Count());
    OnePole wall;
    wall.SetCutoff(2500.0);
    Reverb hall(1.4, 1.5, 3000.0);
    ProcessLooped(out, [&wall, &hall](double x) { return 0.7 * wall.LowPass(x) + 0.5 * hall.Process(x); });
    Saturate(out, 2.5);  // sparse knocks: squash the peaks so the loop is not far quieter than the rest
    return out;
}

Buffer GhostChoir(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds;
    // A choir holding a minor chord on 'aah' melting into 'oh': each singer two slightly detuned
    // voices with their own vibrato and swell, in a large cold hall.
    struct Singer {
        double hz, scale;
        int swells;
        double phase;
    };
    static constexpr Singer kSingers[] = {{146.8, 1.0, 1, 0.0},
                                          {174.6, 1.0, 1, 0.33},
                                          {220.0, 1.12, 2, 0.15},
                                          {293.7, 1.2, 1, 0.66},
                                          {349.2, 1.25, 2, 0.5}};
    for (const Singer& s : kSingers) {
        Oscillator a(ctx.rng.Uniform()), b(ctx.rng.Uniform());
        FormantFilter tract;
        const double hz = ctx.Fit(s.hz), detuned = ctx.Fit(s.hz * 1.004), vibrato = ctx.Fit(ctx.rng.Range(4.6, 5.6));
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = TimeOf(i);
            double vib = 1.0 + 0.006 * std::sin(kTwoPi * (vibrato * t + s.phase));
            if (i % 64 == 0) tract.Set(BlendVowels(kVowelA, kVowelO, 0.5 + 0.5 * Lfo(t, loop, 1, s.phase)), s.scale);
            double loud = 0.55 + 0.45 * Lfo(t, loop, s.swells, s.phase);
            out[i] += 0.2 * loud * tract.Process(a.Saw(hz * vib) + b.Saw(detuned * vib));
        }
    }
    CrossfadeLoop(out, ctx.Count());
    OnePole soft;
    soft.SetCutoff(2500.0);
    Reverb hall(2.0, 3.5, 3500.0);
    ProcessLooped(out, [&soft, &hall](double x) {
        double y = soft.LowPass(x);
        return 0.5 * y + 0.6 * hall.Process(y);
    });
    return out;
}

Buffer TickingEcho(RenderContext& ctx) {
    Buffer out(2 * ctx.Count(), 0.0);
    // An old clock in an empty stairwell: tick and tock alternate every half second, each answered
    // by a fading echo that lands between the beats.
    int beats = static_cast<int>(std::round(ctx.seconds / 0.5));
    for (int k = 0; k < beats; ++k) {
        double t = 0.02 + k * ctx.seconds / beats;
        if (k % 2 == 0)
            AddHit(out, t, 1.0, {{3100, 0.004, 0.7}, {5200, 0.003, 0.5}, {1800, 0.006, 0.4}}, ctx.rng, 0.0008, 4000.0);
        else
            AddHit(out, t, 0.85, {{2100, 0.006, 0.7}, {3700, 0.004, 0.45}, {900, 0.01, 0.4}}, ctx.rng, 0.001, 2500.0);
    }
    FoldLoop(out, ctx.Count());
    DelayLine echo(0.5);
    OnePole tone;
    tone.SetCutoff(3000.0);
    ProcessLooped(out, [&echo, &tone](double x) {
        double e = echo.Read(0.375);
        echo.Write(x + 0.5 * tone.LowPass(e));
        return x + 0.7 * e;
    });
    Saturate(out, 3.0);  // sparse ticks: squash the peaks so the loop is not far quieter than the rest
    return out;
}

Buffer RisingRumble(RenderContext& ctx) {
    Buffer out(ctx.CountWithOverhang(), 0.0);
    const double loop = ctx.seconds;
    // A sub rumble that keeps rising and never arrives: octave-spaced tones all gliding up one
    // octave per loop under a bell-shaped loudness curve, so the top fades out as the bottom fades
    // in; each tone starts in the phase where its upper neighbour ends, so the seam is exact.
    constexpr int kTones = 8;
    constexpr double kLowest = 20.0, kCentre = 2.2, kWidth = 0.8;
    double cyclesPerLoop[kTones], startCycles[kTones];
    startCycles[0] = 0.0;
    for (int k = 0; k < kTones; ++k) {
        cyclesPerLoop[k] = kLowest * std::pow(2.0, k) * loop / std::log(2.0);
        if (k + 1 < kTones) startCycles[k + 1] = std::fmod(startCycles[k] + cyclesPerLoop[k], 1.0);
    }
    BrownNoise brown;
    Svf rumble;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i), rise = t / loop;
        double v = 0.0;
        for (int k = 0; k < kTones; ++k) {
            double octave = k + rise - kCentre;
            double cycles = startCycles[k] + cyclesPerLoop[k] * (std::pow(2.0, rise) - 1.0);
            v += std::exp(-octave * octave / (2.0 * kWidth * kWidth)) * std::sin(kTwoPi * std::fmod(cycles, 1.0));
        }
        if (i % 32 == 0) rumble.Set(90.0 + 40.0 * Lfo(t, loop, 2, 0.0), 1.2);
        double bed = rumble.Process(brown.Next(ctx.rng)).low * (0.55 + 0.45 * Lfo(t, loop, 3, 0.2));
        // Driven hard so its harmonics, rising with it, carry the rise on small speakers.
        out[i] = 0.6 * SoftClip(2.5 * v, 3.0) + 0.8 * bed;
    }
    CrossfadeLoop(out, ctx.Count());
    return out;
}

// ---- The recipes: one row per row of the sound table (sound/SoundTable.h), with its length.

constexpr SoundRecipe kRecipes[] = {
    {"emf_on_sound", 0.62, EmfOn},
    {"emf_off_sound", 0.5, EmfOff},
    {"emf_bg_sound", 3.0, EmfHum},
    {"emf_bip1_sound", 0.09, EmfBip},
    {"sovietswitch1", 0.24, SovietToggle},
    {"sovietswitch2", 0.26, SovietRotary},
    {"soviet_beep_0", 0.17, SovietBeepLow},
    {"soviet_beep_1", 0.15, SovietBeepMid},
    {"soviet_beep_2", 0.13, SovietBeepHigh},
    {"background_SPE", 4.0, ScannerDrone},
    {"spe_beep_0", 0.38, ScannerPing},
    {"spe_beep_1", 0.34, ScannerChirp},
    {"background_radio", 3.5, RadioHiss},
    {"wheel", 0.03, Wheel},
    {"radio_1", 2.4, Radio1},
    {"radio_2", 2.8, Radio2},
    {"radio_3", 1.8, Radio3},
    {"radio_4", 3.0, Radio4},
    {"noise_1", 4.5, Whispers},
    {"noise_2", 5.0, Moan},
    {"noise_3", 5.0, ChildHum},
    {"noise_4", 4.0, MetalShimmer},
    {"noise_5", 3.6, Heartbeat},
    {"noise_6", 5.0, WindHowl},
    {"noise_7", 3.5, ReversedSwell},
    {"noise_8", 4.5, DetunedChime},
    {"noise_9", 4.0, VoiceFragments},
    {"noise_10", 3.0, Scraping},
    {"noise_11", 4.0, BeatingDrone},
    {"noise_12", 3.5, Knocking},
    {"noise_13", 5.0, GhostChoir},
    {"noise_14", 4.0, TickingEcho},
    {"noise_15", 5.0, RisingRumble},
};

// Every row of the sound table has exactly one recipe, and every recipe its row.
constexpr bool RecipesMatchTheTable() {
    if (std::size(kRecipes) != std::size(kSoundTable)) return false;
    for (const SoundRow& row : kSoundTable) {
        int recipes = 0;
        for (const SoundRecipe& recipe : kRecipes) recipes += recipe.name == row.name;
        if (recipes != 1) return false;
    }
    return true;
}
static_assert(RecipesMatchTheTable(), "every row of sound/SoundTable.h needs one recipe here, and every recipe a row");

}  // namespace

std::span<const SoundRecipe> AllRecipes() { return kRecipes; }

std::vector<float> RenderSound(const SoundRecipe& recipe) {
    const SoundKind kind = recipe.Kind();
    const SoundLevel level = FindSoundRow(recipe.name)->level;
    RenderContext ctx{recipe.seconds, kind, Rng(SeedFor(recipe.name))};
    Buffer samples = recipe.render(ctx);
    assert(samples.size() == ctx.Count() && "a recipe must return exactly ctx.Count() samples (close loops first)");
    const bool looped = kind == SoundKind::Loop;
    if (looped) {
        // A constant shift keeps the seam closed, so the mean can simply go.
        RemoveMean(samples);
    } else {
        BlockDc(samples);
        FadeEdges(samples, 0.001, std::min(0.02, 0.15 * recipe.seconds));
    }
    CarryLowsUp(samples, looped, kSmallSpeakerShare);
    if (looped) {
        if (level == SoundLevel::Noise)
            StartAtAudiblePoint(samples, 0.1);  // heard at once: a turning hand may stop it soon
        else
            StartAtCalmPoint(samples);
    }
    // Loudness, not peaks: the kind's target, with the peaks bent under the ceiling where the
    // target asks for more (which costs a little loudness, so the gain is found again).
    const double target = TargetLoudness(level);
    for (int pass = 0; pass < 10; ++pass) {
        const double lufs = Loudness(samples, SpanOf(kind));
        if (lufs <= kSilence) break;
        if (std::abs(lufs - target) < 0.05 && Peak(samples) <= kPeakCeiling) break;
        for (double& x : samples) x *= DbToGain(target - lufs);
        if (Peak(samples) > kPeakCeiling) {
            SoftCeiling(samples, kPeakCeiling);
            // Bending lopsided peaks leaves an offset: taken out again (checked on the next pass).
            if (looped)
                RemoveMean(samples);
            else
                BlockDc(samples);
        }
    }
    // An effect ends in silence again (taking out an offset leaves a tail at its edges).
    if (!looped) FadeEdges(samples, 0.001, std::min(0.02, 0.15 * recipe.seconds));
    // Never above the ceiling, whatever the passes left: a clip alone must pass the mix untouched.
    if (Peak(samples) > kPeakCeiling) NormalizePeak(samples, kPeakCeiling);
    return std::vector<float>(samples.begin(), samples.end());
}

}  // namespace ecto::soundgen
