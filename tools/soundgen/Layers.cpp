/*
 * Renders layers of sound into sample buffers: struck hits and crackle are mixed into a buffer the
 * caller owns, while wordless speech, short music and a sweep across a radio dial come back as new
 * buffers. The speech is planned as a list of syllables first and then synthesised sample by
 * sample; the music is a sum of overlapping notes. The radio sweep takes finished station audio
 * and adds crackle, hiss and whistles around it. All randomness comes from the caller's generator,
 * so adding, dropping or reordering a draw changes everything rendered after it from the same
 * generator.
 */
#include "tools/soundgen/Layers.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ecto::soundgen {

// Adds to what the buffer already holds. A hit starting past the end adds nothing, and one that
// rings past the end is cut there. One random number is drawn per rendered sample, so a longer
// decay also shifts the random sequence for whatever follows.
void AddHit(Buffer& buffer, double time, double gain, std::initializer_list<Mode> modes, Rng& rng,
            double contactSeconds, double contactHz) {
    assert(contactSeconds > 0.0 && "a hit needs a contact time");
    // Rendered until everything is 80 dB down, so nothing is cut off audibly.
    double longest = 9.0 * contactSeconds;
    std::vector<RotatingSine> ringing;
    std::vector<double> levels;
    for (const Mode& m : modes) {
        longest = std::max(longest, 9.2 * m.tau);
        // Modes start from rest (sine phase 0): the contact noise supplies the transient.
        ringing.emplace_back(m.hz, 0.0, m.tau);
        levels.push_back(m.gain);
    }
    std::size_t start = SampleCount(time);
    std::size_t end = std::min(buffer.size(), start + SampleCount(longest));
    Biquad contact;
    contact.SetBandPass(contactHz, 0.9);
    for (std::size_t i = start; i < end; ++i) {
        double ring = 0.0;
        for (std::size_t m = 0; m < ringing.size(); ++m) {
            ring += levels[m] * ringing[m].Sin();
            ringing[m].Advance();
        }
        double touch = contact.Process(rng.Bipolar() * AttackDecay(TimeOf(i - start), 0.0002, contactSeconds));
        buffer[i] += gain * (ring + 2.0 * touch);
    }
}

// Each click is a full-level sample followed by 1 to 6 noisy ones that shrink by 0.6 each time,
// and no new click can start until they are done. At 14 per second the chance is 14 / 44100, about
// one idle sample in 3150.
void AddCrackle(Buffer& buffer, double perSecond, double gain, Rng& rng, double toneHz) {
    Biquad body;
    body.SetBandPass(toneHz, 0.6);
    Biquad lowCut;
    lowCut.SetHighPass(300.0, 0.7071);
    double chance = perSecond / kSampleRate;
    int burst = 0;
    double amp = 0.0;
    for (double& x : buffer) {
        double in = 0.0;
        if (burst > 0) {
            in = amp * rng.Bipolar();
            amp *= 0.6;
            --burst;
        } else if (rng.Chance(chance)) {
            double u = rng.Uniform();
            // The fourth power makes most clicks faint and a few loud: u = 0.5 gives about 0.2,
            // while only u near 1 approaches full level.
            amp = (0.15 + 0.85 * u * u * u * u) * (rng.Chance(0.5) ? 1.0 : -1.0);
            burst = 1 + rng.Below(6);
            in = amp;
        }
        x += gain * 3.0 * lowCut.Process(body.Process(in));
    }
}

namespace {

constexpr Vowel kBabbleVowels[] = {kVowelA, kVowelE, kVowelI, kVowelO, kVowelU, {500, 1500, 2500}};

enum class Onset { None, Fricative, Plosive };

struct Syllable {
    double start;
    double length;
    Vowel vowel;
    Onset onset;
    double accent;  // -1 .. 1
    double hissHz;  // centre of the fricative
};

// Syllables are in time order and never overlap. The rate must be positive, or time would not move
// forward; at 4 per second lengths run from 0.175 to about 0.34 s.
std::vector<Syllable> PlanSyllables(double seconds, double rate, Rng& rng) {
    std::vector<Syllable> plan;
    double t = rng.Range(0.0, 0.08);
    while (t < seconds) {
        double r = rng.Uniform();
        // Braced initialisers are evaluated left to right, so the field order also fixes the order
        // of the random draws.
        Syllable s{t,
                   rng.Range(0.7, 1.35) / rate,
                   kBabbleVowels[rng.Below(6)],
                   r < 0.3 ? Onset::Fricative : (r < 0.55 ? Onset::Plosive : Onset::None),
                   rng.Bipolar(),
                   rng.Range(2500.0, 6500.0)};
        plan.push_back(s);
        t += s.length;
        if (rng.Chance(0.22)) t += rng.Range(0.08, 0.25);  // a break between words
    }
    return plan;
}

// Share of the syllable taken by its consonant before the vowel begins.
double OnsetFraction(Onset onset) {
    switch (onset) {
        case Onset::Fricative:
            return 0.3;
        case Onset::Plosive:
            return 0.14;
        case Onset::None:
            break;
    }
    return 0.0;
}

}  // namespace

Vowel BlendVowels(const Vowel& from, const Vowel& to, double t) {
    return {Lerp(from.f1, to.f1, t), Lerp(from.f2, to.f2, t), Lerp(from.f3, to.f3, t)};
}

Buffer Babble(double seconds, const VoiceShape& shape, Rng& rng) {
    Buffer out(SampleCount(seconds), 0.0);
    std::vector<Syllable> plan = PlanSyllables(seconds, shape.syllablesPerSecond, rng);
    // Happens only when the clip ends before the first syllable's random start, under 0.08 s; the
    // code below relies on plan[0].
    if (plan.empty()) return out;
    Oscillator glottis;
    OnePole soften;
    soften.SetCutoff(2800.0);
    PinkNoise breath;
    FormantFilter tract;
    Svf hiss;
    hiss.Set(plan[0].hissHz, 1.4);
    std::size_t k = 0;
    double jitter = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        while (k + 1 < plan.size() && t >= plan[k + 1].start) hiss.Set(plan[++k].hissHz, 1.4);
        const Syllable& s = plan[k];
        double u = (t - s.start) / s.length;
        double onset = OnsetFraction(s.onset);
        // Formants are refreshed every 32 samples, about 0.7 ms, to save work. Sample 0 qualifies,
        // so the filter is set before its first use.
        if (i % 32 == 0) {
            const Vowel& from = k > 0 ? plan[k - 1].vowel : s.vowel;
            // Whispered formants are broader: there is no voicing to pick out the harmonics.
            tract.Set(BlendVowels(from, s.vowel, Smoothstep((u - onset) / 0.35)), shape.formantScale,
                      shape.whisper ? 0.6 : 1.0);
        }
        // False before the first syllable and in the breaks between words. The sources and filters
        // keep running there, only muted.
        bool inside = u >= 0.0 && u < 1.0;
        // The vowel swells after the consonant and fades over the last 30 percent. With a
        // fricative (onset 0.3) it is at full level from u = 0.45 to 0.7.
        double loud = inside ? Smoothstep((u - onset) / 0.15) * Smoothstep((1.0 - u) / 0.3) : 0.0;
        loud *= 0.75 + 0.25 * s.accent;
        // A leaky random walk: pitch wanders slowly, typically by about 1 percent, and the leak
        // keeps it from drifting away.
        jitter = 0.995 * jitter + 0.002 * rng.Bipolar();
        double intonation = 1.0 + shape.pitchSwing * 0.5 * s.accent * std::sin(kPi * Clamp01(u));
        double hz = shape.pitchHz * intonation * (1.0 - 0.1 * t / seconds) *
                    (1.0 + jitter + 0.006 * std::sin(kTwoPi * 5.3 * t));
        double source = shape.whisper ? 0.8 * breath.Next(rng) + 0.6 * rng.Bipolar()
                                      : soften.LowPass(glottis.Saw(hz)) + shape.breath * rng.Bipolar();
        double noise = hiss.Process(rng.Bipolar()).band;
        double consonant = 0.0;
        // With no consonant the onset is 0, so this branch is skipped and the division by onset
        // never sees zero.
        if (inside && u < onset) {
            // A plosive is silent for 70 percent of its onset, then bursts. In a 0.25 s syllable
            // the onset lasts 35 ms: about 24 ms of closure, then a noise burst decaying over 8
            // ms.
            double cu = u / onset;
            if (s.onset == Onset::Fricative)
                consonant = 0.5 * noise * std::sin(kPi * cu);
            else if (cu > 0.7)
                consonant = 1.2 * noise * ExpDecay((cu - 0.7) * onset * s.length, 0.008);
        }
        // A whisper carries its breath up high, where the voiced formants have little.
        double airy = shape.whisper ? 0.35 * noise * loud : 0.0;
        out[i] = tract.Process(source) * loud + airy + consonant;
    }
    return out;
}

namespace {

// Mixes one note into the buffer, running past its length to leave room for the release and
// stopping at the buffer's end.
void AddNote(Buffer& out, double start, double length, double hz, double gain, Band band, Rng& rng) {
    static constexpr double kRelease = 0.12;
    std::size_t i0 = SampleCount(start);
    std::size_t end = std::min(out.size(), i0 + SampleCount(length + kRelease));
    // All three phases are drawn whatever the band, so changing only the band keeps the same
    // melody and chords.
    Oscillator a(rng.Uniform()), b(rng.Uniform());
    Svf tone;
    double phase = rng.Uniform();
    for (std::size_t i = i0; i < end; ++i) {
        double t = TimeOf(i - i0);
        double v = 0.0;
        switch (band) {
            case Band::Brass: {
                // A brass blare: the filter opens with the breath.
                double env = Adsr(t, length, {0.035, 0.2, 0.75, kRelease});
                // The cutoff follows the envelope from 1.2 to 6.2 times the pitch. Counting from
                // the note's own start sets the filter on its first sample.
                if ((i - i0) % 16 == 0) tone.Set(hz * (1.2 + 5.0 * env), 0.9);
                double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t);
                v = env * tone.Process(a.Saw(hz * vib) + 0.6 * b.Saw(hz * vib * 1.003)).low;
                break;
            }
            case Band::Organ: {
                double env = Adsr(t, length, {0.012, 0.05, 1.0, 0.06});
                double w = kTwoPi * (hz * t + phase);
                v = env * 0.6 * (std::sin(w) + 0.5 * std::sin(2 * w) + 0.3 * std::sin(3 * w) + 0.2 * std::sin(4 * w));
                break;
            }
            case Band::Strings: {
                // A plucked string: upper partials die first. sin(n w) by the Chebyshev recurrence.
                double gate = Adsr(t, length, {0.002, 0.01, 1.0, kRelease});
                double w = kTwoPi * (hz * t + phase);
                // Each step uses sin((n+1)w) = 2 cos(w) sin(nw) - sin((n-1)w), starting from
                // sin(0) = 0, so eight partials need only one sine and one cosine.
                double c2 = 2.0 * std::cos(w), prev = 0.0, cur = std::sin(w);
                // Partial n is scaled by fade to the power n, so at 0.45 s the first is at 0.37
                // and the eighth below 0.001.
                double fade = std::exp(-t / 0.45), level = fade;
                for (int n = 1; n <= 8; ++n, level *= fade) {
                    v += cur * level / n;
                    double next = c2 * cur - prev;
                    prev = cur;
                    cur = next;
                }
                v *= gate * AttackDecay(t, 0.002, 0.6);
                break;
            }
        }
        out[i] += gain * v;
    }
}

}  // namespace

// Lays a random-walk melody first, then chords and bass over the same span, all summed into one
// buffer. The tempo must be positive for either loop to advance.
Buffer MusicSnatch(double seconds, const MusicShape& shape, Rng& rng) {
    Buffer out(SampleCount(seconds), 0.0);
    static constexpr int kMajor[7] = {0, 2, 4, 7, 9, 12, 14};
    static constexpr int kMinor[7] = {0, 3, 5, 7, 10, 12, 15};
    static constexpr int kMajorChords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {-3, 0, 4}};
    static constexpr int kMinorChords[4][3] = {{0, 3, 7}, {5, 8, 12}, {7, 10, 14}, {-4, 0, 3}};
    const int* scale = shape.minor ? kMinor : kMajor;
    double beat = 60.0 / shape.beatsPerMinute;
    int degree = 2;
    for (double t = 0.0; t < seconds;) {
        // Chances work out at 30 percent half beats, 14 percent double beats and 56 percent single
        // beats.
        double length = beat * (rng.Chance(0.3) ? 0.5 : (rng.Chance(0.2) ? 2.0 : 1.0));
        // Moves at most two scale steps either way; the clamp keeps the index inside the
        // seven-entry scale.
        degree = std::clamp(degree + rng.Below(5) - 2, 0, 6);
        AddNote(out, t, 0.9 * length, MidiToHz(shape.rootMidi + 12 + scale[degree]), 0.5, shape.band, rng);
        t += length;
    }
    int bar = rng.Below(4);
    // One chord lasts two beats, and the progression starts at a random one of its four chords.
    for (double t = 0.0; t < seconds; t += 2.0 * beat, bar = (bar + 1) % 4) {
        const int* chord = shape.minor ? kMinorChords[bar] : kMajorChords[bar];
        for (int n = 0; n < 3; ++n)
            AddNote(out, t, 1.9 * beat, MidiToHz(shape.rootMidi + chord[n]), 0.16, shape.band, rng);
        // Bass an octave below: the chord's first note on the first beat, its third on the second.
        for (int b = 0; b < 2; ++b)
            AddNote(out, t + b * beat, 0.8 * beat, MidiToHz(shape.rootMidi - 12 + chord[b == 0 ? 0 : 2]), 0.3,
                    shape.band, rng);
    }
    return out;
}

namespace {
// The warmth of a receiver's output valve, then the set's own audio band.
void ValveOutput(Buffer& buffer) {
    Biquad low, lower, high;
    high.SetHighPass(200.0, 0.7071);
    low.SetLowPass(4200.0, 0.7071);
    lower.SetLowPass(5500.0, 0.7071);
    // Lows are removed before the saturation so they don't drive it; the low-passes come after it
    // to trim the harmonics it adds.
    for (double& x : buffer) x = lower.Process(low.Process(SoftClip(high.Process(x), 1.4)));
}
}  // namespace

// Stations are taken by value because their audio is normalised in place. Tuners and stations
// share an index, so both lists must keep the same order.
Buffer RadioPass(double seconds, const Curve& dial, std::vector<Station> stations, double staticLevel, Rng& rng) {
    struct Tuner {
        Oscillator whistle;
        Svf muffle;
        double fadeHz;
        double fadePhase;
    };
    std::size_t n = SampleCount(seconds);
    std::vector<Tuner> tuners;
    for (std::size_t j = 0; j < stations.size(); ++j)
        tuners.push_back({Oscillator(rng.Uniform()), Svf(), rng.Range(0.5, 1.5), rng.Uniform()});
    Buffer crackle(n, 0.0);
    AddCrackle(crackle, 14.0, 0.5, rng);
    Biquad hissLow, hissHigh;
    hissLow.SetLowPass(4500.0, 0.7071);
    hissHigh.SetHighPass(250.0, 0.7071);
    OnePole flutter;
    flutter.SetCutoff(14.0);
    // Stations arrive at broadcast loudness, whatever their raw level.
    for (Station& st : stations) NormalizeRms(st.audio, 0.3);
    Buffer out(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double t = TimeOf(i);
        double d = dial(t);
        double clarity = 0.0;
        double v = 0.0;
        for (std::size_t j = 0; j < stations.size(); ++j) {
            Station& st = stations[j];
            Tuner& tu = tuners[j];
            double offset = d - st.position;
            // Reception falls off as a bell curve around the station: 0.45 dial units away leaves
            // 37 percent, 0.9 under 2 percent.
            double tuned = st.strength * std::exp(-(offset / 0.45) * (offset / 0.45));
            double fading = 0.65 + 0.35 * std::sin(kTwoPi * (tu.fadeHz * t + tu.fadePhase));
            // A station with no audio still whistles and still quiets the static, like a bare
            // carrier.
            if (!st.audio.empty()) {
                // Off-tune, only the low end of the station gets through the IF filter.
                if (i % 16 == 0) tu.muffle.Set(350.0 + 3200.0 * tuned, 0.9);
                double a = i < st.audio.size() ? st.audio[i] : 0.0;
                v += tu.muffle.Process(a).low * tuned * fading;
            }
            // Heterodyne whistle: the beat of the carrier against the set's oscillator.
            double hz = 2200.0 * std::abs(offset);
            // The whistle reaches much further than the programme, yet vanishes below 60 Hz, so it
            // drops out within about 0.03 dial units of the station.
            double level = st.strength * std::exp(-(offset / 1.4) * (offset / 1.4)) * Smoothstep((hz - 60.0) / 400.0);
            v += 0.15 * level * tu.whistle.Sine(hz * (1.0 + 0.004 * std::sin(kTwoPi * 7.0 * t)));
            clarity = std::max(clarity, tuned * fading);
        }
        double hiss = hissLow.Process(hissHigh.Process(rng.Bipolar()));
        double flicker = std::max(0.2, 1.0 + 2.5 * flutter.LowPass(rng.Bipolar()));
        // Static ducks under the clearest station: at clarity 1 a quarter of it remains. The floor
        // on the flicker keeps the hiss from dying out or flipping sign.
        v += staticLevel * (1.0 - 0.75 * clarity) * (hiss * flicker + crackle[i]);
        out[i] = v;
    }
    // Applied to the finished mix, so stations, whistles and static saturate together.
    ValveOutput(out);
    return out;
}

}  // namespace ecto::soundgen
