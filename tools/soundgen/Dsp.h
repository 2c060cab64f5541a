#pragma once
// The synthesiser's small DSP kit: a seeded random generator, oscillators, envelopes, filters,
// a delay and a reverb, and the buffer operations that turn a raw render into a finished clip.
// Everything works in double precision on whole buffers at 44.1 kHz; nothing here keeps global
// state, so the same recipe always renders the same samples.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace ecto::soundgen {

inline constexpr double kSampleRate = 44100.0;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

std::size_t SampleCount(double seconds);
inline double TimeOf(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

double DbToGain(double db);
double MidiToHz(double note);
double Lerp(double a, double b, double t);
double Clamp01(double x);
// Smooth 0..1 ramp with flat ends, for glides and fades that should not have corners.
double Smoothstep(double x);
// tanh saturation scaled so that full scale stays full scale: warm, never hard-clipping.
double SoftClip(double x, double drive);
// Rounds a frequency to a whole number of cycles per loop, so a looped clip meets itself in phase.
double FitToLoop(double hz, double loopSeconds);

// ---- Random numbers: SplitMix64, small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t Next();
    double Uniform();                    // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    double Bipolar();                    // [-1, 1)
    double Gauss();                      // mean 0, deviation 1
    int Below(int n);                    // 0 .. n-1
    bool Chance(double probability);

private:
    std::uint64_t _state;
};

// Noise colours: pink (-3 dB/octave) for breath and wind, brown (-6 dB/octave) for rumble.
class PinkNoise {
public:
    PinkNoise();
    double Next(Rng& rng);

private:
    double _coefficients[6];
    double _weights[6];
    double _bands[6] = {0, 0, 0, 0, 0, 0};
};

class BrownNoise {
public:
    double Next(Rng& rng);

private:
    double _y = 0.0;
};

// ---- Oscillators. Each call advances the phase by one sample at the given frequency.
class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : _phase(phase) {}
    double Sine(double hz);
    double Saw(double hz);                        // band-limited (polyBLEP)
    double Pulse(double hz, double width = 0.5);  // band-limited (polyBLEP)
    double Triangle(double hz);
    double Phase() const { return _phase; }

private:
    double Step(double hz);
    double _phase;
};

// A sine made by rotating a phasor one step per sample: no sin() call per sample, the cosine for
// free (harmonics are built from both), and an optional exponential decay for struck partials.
class RotatingSine {
public:
    explicit RotatingSine(double hz, double phase = 0.0, double tau = 0.0);  // tau 0: no decay
    double Sin() const { return _im; }
    double Cos() const { return _re; }
    void Advance();

private:
    double _re, _im;
    double _stepRe, _stepIm;
};

// ---- Envelopes, as pure functions of time in seconds.
double ExpDecay(double t, double tau);
// Raised-cosine attack into an exponential decay: the shape of every struck or plucked thing.
double AttackDecay(double t, double attack, double tau);
struct AdsrShape {
    double attack;
    double decay;
    double sustain;
    double release;
};
// Level of a note held for `length` seconds (release starts at `length`).
double Adsr(double t, double length, const AdsrShape& shape);

// Piecewise curve through (time, value) points, eased between points so glides have no corners.
class Curve {
public:
    Curve(std::initializer_list<std::pair<double, double>> points);
    explicit Curve(std::vector<std::pair<double, double>> points);
    double operator()(double t) const;

private:
    std::vector<std::pair<double, double>> _points;
};

// ---- Filters.
class OnePole {
public:
    void SetCutoff(double hz);
    double LowPass(double x);
    double HighPass(double x) { return x - LowPass(x); }

private:
    double _a = 1.0;
    double _y = 0.0;
};

// Second-order sections with the usual cookbook responses.
class Biquad {
public:
    void SetLowPass(double hz, double q);
    void SetHighPass(double hz, double q);
    void SetBandPass(double hz, double q);  // unity gain at the centre
    void SetPeak(double hz, double q, double gainDb);
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1 = 0, _z2 = 0;
};

// State-variable filter (trapezoidal): stays stable while its cutoff moves every sample, which
// is what formants and wind howls need.
class Svf {
public:
    struct Out {
        double low;
        double band;  // unity gain at the centre
        double high;
    };
    void Set(double hz, double q);
    Out Process(double x);

private:
    double _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
    double _ic1 = 0, _ic2 = 0;
};

// Three parallel resonances at vowel formants; the source is a pulse train (voiced) or noise.
struct Vowel {
    double f1, f2, f3;
};
class FormantFilter {
public:
    // `scale` shifts every formant (1 adult male, about 1.2 female, 1.4 child).
    void Set(const Vowel& vowel, double scale, double sharpness = 1.0);
    double Process(double x);

private:
    Svf _bands[3];
};

// ---- Time effects.
class DelayLine {
public:
    explicit DelayLine(double maxSeconds);
    void Write(double x);
    double Read(double secondsAgo) const;  // linear interpolation between samples

private:
    std::vector<double> _line;
    std::size_t _head = 0;
};

// A small Schroeder-style room: four damped combs into two allpasses. Returns the wet signal.
class Reverb {
public:
    Reverb(double size, double decaySeconds, double dampingHz);
    double Process(double x);

private:
    struct Comb {
        DelayLine line;
        double delay;
        double feedback;
        OnePole damp;
    };
    struct Allpass {
        DelayLine line;
        double delay;
    };
    std::vector<Comb> _combs;
    std::vector<Allpass> _allpasses;
};

// ---- Buffer operations.
double Peak(const Buffer& buffer);
void Mix(Buffer& into, const Buffer& from, double gain, std::size_t offset = 0);
void Reverse(Buffer& buffer);
void RemoveMean(Buffer& buffer);
// Gentle 20 Hz high-pass from silence, for one-shots whose start must stay at zero.
void BlockDc(Buffer& buffer);
void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds);
void NormalizePeak(Buffer& buffer, double peak);
void NormalizeRms(Buffer& buffer, double rms);  // leaves silence (and an empty buffer) alone
// Closes a loop of `loopLength` samples from a render that runs on past it: the overhang is
// faded in over the head while the head fades out, with gains chosen from how alike the two are,
// so tones (alike) keep their level and noise (unlike) keeps its power.
void CrossfadeLoop(Buffer& buffer, std::size_t loopLength);
// Closes a loop from events rendered into a longer buffer: whatever rings on past the loop end
// is added back onto the head, as it would be when the loop plays again.
void FoldLoop(Buffer& buffer, std::size_t loopLength);
// Runs a stateful effect (echo, reverb) over a closed loop twice and keeps the second pass, so
// its tail wraps round the seam.
void ProcessLooped(Buffer& loop, const std::function<double(double)>& effect);
// Starts a closed loop at a calm point of its cycle: the loop is the same cycle, only where it
// begins and ends moves, so the seam's step (last sample to first) is as small as the loop's
// quiet steps and no player, looping or starting it, meets a steep edge. Calm: a step of at most
// a quarter of the loop's median step and changes of slope no larger than its median one; of
// those points the one nearest zero, since a player starts the loop from silence (the calmest
// step of all when no point is calm).
void StartAtCalmPoint(Buffer& loop);
// The same for a loop that must be heard the moment it starts (a player fades it in over a few
// milliseconds instead of starting it from zero): of the calm points, the one whose first
// `openingSeconds` sound closest to the loop's own level, never much quieter.
void StartAtAudiblePoint(Buffer& loop, double openingSeconds);

// Energy above `hz` as a share of the whole (0..1), for a clip played in a loop or once.
double ShareAbove(const Buffer& buffer, double hz, bool looped);
// Small speakers (a laptop's, a phone's) hardly play below 200 Hz: a clip whose energy sits
// mostly down there gets the harmonics of its lows added above, which the ear takes for the
// lows themselves, until at least `share` of its energy is above 200 Hz. Loops stay closed.
void CarryLowsUp(Buffer& buffer, bool looped, double share);
// Bends peaks above half of `ceiling` softly towards it (a memoryless curve, so a closed loop
// stays closed): the level a loudness target may ask for without ever clipping.
void SoftCeiling(Buffer& buffer, double ceiling);

}  // namespace ecto::soundgen
