/*
 * Generates and shapes sound one double at a time: noise sources, oscillators and envelopes give
 * samples, filters and delays colour them, and the buffer functions finish the collected result.
 * Generators, filters and delays keep their history in the object, so each must be stepped once
 * per sample and in order, while envelopes and curves depend only on the time passed in. Changing
 * a filter's coefficients leaves its history alone, so it can be retuned between samples. The loop
 * functions treat a buffer as a cycle whose last sample leads into its first: one group closes the
 * seam, another moves it, and CarryLowsUp combines the filters, ProcessLooped and Mix to add
 * harmonics without opening it.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ecto::soundgen {

// Rounds to the nearest sample, so 0.5 s gives 22050 and anything under half a sample gives 0;
// callers that divide by a count must allow for that.
std::size_t SampleCount(double seconds) {
    assert(seconds >= 0.0 && "a clip cannot have a negative length");
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Note 69 is 440 Hz and each 12 notes double it, so 81 gives 880 Hz; fractional notes work for
// detuning.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }
double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

double Smoothstep(double x) {
    x = Clamp01(x);
    return x * x * (3.0 - 2.0 * x);
}

// Dividing by tanh(drive) maps an input of 1 back to 1. Inputs beyond 1 can still come out above
// it, up to 1 / tanh(drive), which is about 1.31 at a drive of 1.
double SoftClip(double x, double drive) {
    assert(drive > 0.0 && "saturation needs a positive drive");
    return std::tanh(drive * x) / std::tanh(drive);
}

// For 440.3 Hz in a 2 s loop, 880.6 cycles round to 881, giving 440.5 Hz. The minimum of one cycle
// keeps very low pitches from rounding to 0 Hz.
double FitToLoop(double hz, double loopSeconds) {
    assert(loopSeconds > 0.0 && "a loop needs a length");
    double cycles = std::max(1.0, std::round(hz * loopSeconds));
    return cycles / loopSeconds;
}

// ---- Rng

Rng::Rng(std::uint64_t seed) : _state(seed) {}

// The state only moves by a fixed odd step and the mixing works on a copy, so the nth output
// depends on the seed and n alone. Adding or removing one draw therefore shifts every later value
// in a recipe.
std::uint64_t Rng::Next() {
    _state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = _state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double's significand holds, and scales by 2^-53: the
// conversion is exact and the result cannot round up to 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
double Rng::Bipolar() { return 2.0 * Uniform() - 1.0; }

// Box-Muller transform. Each call takes two draws and drops the matching sine value, so no spare
// has to be kept between calls.
double Rng::Gauss() {
    double u1 = 1.0 - Uniform();  // (0, 1], so the logarithm is finite
    double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

// The min holds the result to n - 1 whatever the rounding of the product. A bound of 1 gives 0 but
// still uses up a draw.
int Rng::Below(int n) {
    assert(n > 0 && "Below needs a positive bound");
    return std::min(n - 1, static_cast<int>(Uniform() * n));
}

// The strict comparison makes probability 0 never succeed and 1 always succeed, since Uniform
// stays below 1.
bool Rng::Chance(double probability) { return Uniform() < probability; }

// ---- Noise colours

PinkNoise::PinkNoise() {
    // Parallel one-pole low-passes four times apart in cutoff, each weighted by 1/sqrt(cutoff):
    // together they fall by 3 dB per octave across the audible band.
    static constexpr double kCutoffs[6] = {20, 80, 320, 1280, 5120, 20480};
    for (int i = 0; i < 6; ++i) {
        _coefficients[i] = 1.0 - std::exp(-kTwoPi * kCutoffs[i] / kSampleRate);
        // The weight doubles for each step down in cutoff: 0.55 for the 20480 Hz band, 17.6 for
        // the 20 Hz one.
        _weights[i] = 0.55 / std::sqrt(kCutoffs[i] / 20480.0);
    }
}

// One white sample drives all six bands, so a call costs a single draw and the bands add up as one
// filter rather than as six separate noises.
double PinkNoise::Next(Rng& rng) {
    double white = rng.Bipolar();
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) {
        _bands[i] += _coefficients[i] * (white - _bands[i]);
        sum += _bands[i] * _weights[i];
    }
    return sum;
}

double BrownNoise::Next(Rng& rng) {
    // A leaky integrator: brown below a few hertz would only be DC drift.
    _y = 0.997 * _y + 0.06 * rng.Bipolar();
    // With input within 1, the leak bounds _y by 0.06 / 0.003 = 20, but random signs keep it far
    // lower: the scaled output settles at an RMS of about 0.54.
    return _y * 1.2;
}

// ---- Oscillators

namespace {
// Polynomial correction around a step, which removes most of the aliasing of a naive edge.
double PolyBlep(double t, double dt) {
    // A frequency of zero has no moving edge to correct, and dt is a divisor below.
    if (dt <= 0.0) return 0.0;
    // Just after the edge the correction runs from -1 up to 0 over one sample's worth of phase;
    // just before it, from 0 up to 1. Subtracted from the saw's drop from 1 to -1, both sides meet
    // at 0, halfway down the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

// Subtracting the floor wraps in both directions, so a negative frequency runs the phase backwards
// and it still stays within one cycle.
double Oscillator::Step(double hz) {
    double dt = hz / kSampleRate;
    _phase += dt;
    _phase -= std::floor(_phase);
    return std::abs(dt);
}

// The value is read before the phase moves, so the first sample sits at the starting phase. Since
// phase accumulates, the frequency may change on each call without a jump in the wave.
double Oscillator::Sine(double hz) {
    double v = std::sin(kTwoPi * _phase);
    Step(hz);
    return v;
}

double Oscillator::Saw(double hz) {
    double t = _phase;
    double dt = std::abs(hz) / kSampleRate;
    double v = 2.0 * t - 1.0 - PolyBlep(t, dt);
    Step(hz);
    return v;
}

double Oscillator::Pulse(double hz, double width) {
    assert(width > 0.0 && width < 1.0 && "pulse width must be strictly between 0 and 1");
    double t = _phase;
    double dt = std::abs(hz) / kSampleRate;
    // The rising edge is at phase 0 and the falling one at `width`; the fmod shifts the phase so
    // that the falling edge also lands on 0, where PolyBlep expects it.
    double v = (t < width ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(std::fmod(t + 1.0 - width, 1.0), dt);
    Step(hz);
    // Removes the wave's mean, which is 2 * width - 1. At width 0.25 the levels become 1.5 and
    // -0.5, so narrow or wide pulses go beyond 1.
    return v - (2.0 * width - 1.0);
}

// Starts at -1 for phase 0, crosses 0 at 0.25 and peaks at 1 for 0.5. It has corners but no jumps,
// and gets no PolyBlep correction.
double Oscillator::Triangle(double hz) {
    double v = 1.0 - 4.0 * std::abs(_phase - 0.5);
    Step(hz);
    return v;
}

RotatingSine::RotatingSine(double hz, double phase, double tau)
    : _re(std::cos(kTwoPi * phase)), _im(std::sin(kTwoPi * phase)) {
    // The per-sample factor multiplies up to 1/e after `tau` seconds. Built into the rotation
    // step, it shrinks sine and cosine together.
    double decay = tau > 0.0 ? std::exp(-1.0 / (tau * kSampleRate)) : 1.0;
    _stepRe = decay * std::cos(kTwoPi * hz / kSampleRate);
    _stepIm = decay * std::sin(kTwoPi * hz / kSampleRate);
}

// Multiplies the phasor by the step as complex numbers. Both new parts need the old _re, hence the
// temporary. Read Sin or Cos before advancing to get the starting phase as the first sample.
void RotatingSine::Advance() {
    double re = _re * _stepRe - _im * _stepIm;
    _im = _re * _stepIm + _im * _stepRe;
    _re = re;
}

// ---- Envelopes

double ExpDecay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

// The attack rises to 1 exactly where the decay starts from 1, so the two join without a jump. An
// attack of 0 skips the cosine branch and its division.
double AttackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

double Adsr(double t, double length, const AdsrShape& shape) {
    if (t < 0.0) return 0.0;
    // The factor 4 makes `decay` the time to come within e^-4, about 2%, of the sustain level:
    // with sustain 0.5 the level there is about 0.509.
    auto held = [&shape](double u) {
        if (u < shape.attack) return Smoothstep(u / shape.attack);
        return shape.sustain + (1.0 - shape.sustain) * std::exp(-(u - shape.attack) * 4.0 / shape.decay);
    };
    if (t < length) return held(t);
    double u = t - length;
    // Also catches a release of 0 before it is used as a divisor.
    if (u >= shape.release) return 0.0;
    // Starts from the level actually reached, so a note let go during its attack does not jump.
    // The exponential alone would end near 2%; the linear factor brings it to exactly zero.
    return held(length) * std::exp(-u * 4.0 / shape.release) * (1.0 - u / shape.release);
}

Curve::Curve(std::initializer_list<std::pair<double, double>> points) : _points(points) {
    assert(!_points.empty() && "a curve needs at least one point");
    // The comparison is strict, so two points may share a time; between other points this makes a
    // step.
    assert(std::is_sorted(_points.begin(), _points.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; }) &&
           "curve points must be in time order");
}

Curve::Curve(std::vector<std::pair<double, double>> points) : _points(std::move(points)) {
    assert(!_points.empty() && "a curve needs at least one point");
    assert(std::is_sorted(_points.begin(), _points.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; }) &&
           "curve points must be in time order");
}

double Curve::operator()(double t) const {
    if (t <= _points.front().first) return _points.front().second;
    if (t >= _points.back().first) return _points.back().second;
    // The returns above guarantee a point on each side of t. upper_bound picks the first point
    // strictly after t, so where two share a time the later one applies from that moment. Between
    // (0, 0) and (1, 10), t = 0.25 eases to 1.5625.
    auto next = std::upper_bound(_points.begin(), _points.end(), t,
                                 [](double value, const auto& p) { return value < p.first; });
    auto prev = next - 1;
    double span = next->first - prev->first;
    double x = span > 0.0 ? (t - prev->first) / span : 1.0;
    return Lerp(prev->second, next->second, Smoothstep(x));
}

// ---- Filters

void OnePole::SetCutoff(double hz) {
    // The clamp keeps the coefficient between 0 and 1, so the state moves towards the input
    // without overshooting, even for a cutoff of zero or above half the sample rate.
    _a = 1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, 0.49 * kSampleRate) / kSampleRate);
}

// HighPass runs through here too and shares _y, so call just one of the two per sample.
double OnePole::LowPass(double x) {
    _y += _a * (x - _y);
    return _y;
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

namespace {
struct Angles {
    double cosw;
    double alpha;
};
// Clamping below half the sample rate keeps the sine, and with it alpha, positive; the sections
// rely on that to stay stable.
Angles AnglesFor(double hz, double q) {
    assert(q > 0.0 && "a filter needs a positive Q");
    double w = kTwoPi * std::clamp(hz, 1.0, 0.49 * kSampleRate) / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

// The b terms and the a terms both sum to 2 * (1 - c), so a constant input passes at gain 1; in
// the high-pass below the b terms sum to 0 and a constant is removed.
void Biquad::SetLowPass(double hz, double q) {
    auto [c, al] = AnglesFor(hz, q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::SetHighPass(double hz, double q) {
    auto [c, al] = AnglesFor(hz, q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

void Biquad::SetBandPass(double hz, double q) {
    auto [c, al] = AnglesFor(hz, q);
    Set(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

void Biquad::SetPeak(double hz, double q, double gainDb) {
    auto [c, al] = AnglesFor(hz, q);
    // Dividing by 40 rather than 20 gives the square root of the gain, as it is applied once above
    // and once below the fraction. For +6 dB, a is about 1.41 and the centre gain about 2; for 0
    // dB the section changes nothing.
    double a = std::pow(10.0, gainDb / 40.0);
    Set(1 + al * a, -2 * c, 1 - al * a, 1 + al / a, -2 * c, 1 - al / a);
}

// Transposed direct form II. The order matters: y uses the old _z1, and _z1 takes the old _z2
// before that is replaced.
double Biquad::Process(double x) {
    double y = _b0 * x + _z1;
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
}

void Svf::Set(double hz, double q) {
    assert(q > 0.0 && "a filter needs a positive Q");
    // The tangent grows without limit towards half the sample rate, so the upper clamp keeps g
    // finite.
    double g = std::tan(kPi * std::clamp(hz, 5.0, 0.45 * kSampleRate) / kSampleRate);
    _k = 1.0 / q;
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

// v1 and v2 are the band and low outputs, solved together with the input so there is no extra
// sample of delay in the feedback. Scaling v1 by _k gives the band unity gain at its centre, and
// low, band and high always add up to x.
Svf::Out Svf::Process(double x) {
    double v3 = x - _ic2;
    double v1 = _a1 * _ic1 + _a2 * v3;
    double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    return {v2, _k * v1, x - _k * v1 - v2};
}

// Q is centre over bandwidth, and `scale` multiplies both the centre and Q, so shifting a voice
// leaves the widths in Hz alone. A second formant at 1200 Hz gets Q 10 at scale and sharpness 1; a
// sharpness of 2 halves the width.
void FormantFilter::Set(const Vowel& vowel, double scale, double sharpness) {
    // Bandwidths of about 90, 120 and 170 Hz: the spoken-voice values, a little soft.
    _bands[0].Set(vowel.f1 * scale, sharpness * vowel.f1 * scale / 90.0);
    _bands[1].Set(vowel.f2 * scale, sharpness * vowel.f2 * scale / 120.0);
    _bands[2].Set(vowel.f3 * scale, sharpness * vowel.f3 * scale / 170.0);
}

double FormantFilter::Process(double x) {
    return _bands[0].Process(x).band + 0.7 * _bands[1].Process(x).band + 0.45 * _bands[2].Process(x).band;
}

// ---- Time effects

DelayLine::DelayLine(double maxSeconds)
    : _line(static_cast<std::size_t>(std::ceil(maxSeconds * kSampleRate)) + 4, 0.0) {}

// _head is the next slot to write, which holds the oldest sample.
void DelayLine::Write(double x) {
    _line[_head] = x;
    _head = (_head + 1) % _line.size();
}

double DelayLine::Read(double secondsAgo) const {
    double size = static_cast<double>(_line.size());
    // A delay of one sample is the newest written, so shorter requests get that one; requests
    // beyond the line are held near its oldest end.
    double d = std::clamp(secondsAgo * kSampleRate, 1.0, size - 2.0);
    double pos = static_cast<double>(_head) - d;
    // With 10 slots, _head at 2 and a delay of 3.5, the position is -1.5, which wraps to 8.5: half
    // of slot 8 and half of slot 9. Rounding can bring a tiny negative position up to exactly
    // `size`, which the modulo on i0 folds back to 0.
    if (pos < 0.0) pos += size;
    auto i0 = static_cast<std::size_t>(pos);
    double frac = pos - static_cast<double>(i0);
    std::size_t i1 = (i0 + 1) % _line.size();
    return _line[i0 % _line.size()] * (1.0 - frac) + _line[i1] * frac;
}

Reverb::Reverb(double size, double decaySeconds, double dampingHz) {
    assert(size > 0.0 && decaySeconds > 0.0 && "a reverb needs a size and a decay");
    static constexpr double kCombMs[4] = {29.7, 37.1, 41.1, 43.7};
    static constexpr double kAllpassMs[2] = {5.0, 1.7};
    for (double ms : kCombMs) {
        double delay = ms * 0.001 * size;
        // Each trip round the comb multiplies by this feedback, so after `decaySeconds` the level
        // is down by 10^-3, or 60 dB. At size 1 and a 1 s decay the 29.7 ms comb gets about 0.81.
        // The extra millisecond keeps the delay inside the line's range.
        Comb comb{DelayLine(delay + 0.001), delay, std::pow(10.0, -3.0 * delay / decaySeconds), OnePole()};
        comb.damp.SetCutoff(dampingHz);
        _combs.push_back(std::move(comb));
    }
    for (double ms : kAllpassMs) {
        double delay = ms * 0.001 * size;
        _allpasses.push_back({DelayLine(delay + 0.001), delay});
    }
}

double Reverb::Process(double x) {
    double sum = 0.0;
    for (Comb& comb : _combs) {
        // Reading before writing makes the echo arrive a full delay later. The damping sits inside
        // the feedback path, so highs lose more on each trip than lows.
        double out = comb.line.Read(comb.delay);
        comb.line.Write(x + comb.feedback * comb.damp.LowPass(out));
        sum += out;
    }
    double y = sum * 0.25;
    for (Allpass& ap : _allpasses) {
        static constexpr double kGain = 0.5;
        double delayed = ap.line.Read(ap.delay);
        // The same gain fed back here and subtracted from the output below makes an allpass: it
        // smears echoes in time without favouring a frequency.
        double w = y + kGain * delayed;
        ap.line.Write(w);
        y = delayed - kGain * w;
    }
    return y;
}

// ---- Buffer operations

double Peak(const Buffer& buffer) {
    double peak = 0.0;
    for (double x : buffer) peak = std::max(peak, std::abs(x));
    return peak;
}

// Whatever would land past the end of `into` is dropped; the target never grows.
void Mix(Buffer& into, const Buffer& from, double gain, std::size_t offset) {
    for (std::size_t i = 0; i < from.size() && offset + i < into.size(); ++i) into[offset + i] += gain * from[i];
}

void Reverse(Buffer& buffer) { std::reverse(buffer.begin(), buffer.end()); }

// Shifts every sample equally, so a loop's seam step is unchanged, but a clip that starts at zero
// no longer does; BlockDc suits that case.
void RemoveMean(Buffer& buffer) {
    if (buffer.empty()) return;
    double mean = 0.0;
    for (double x : buffer) mean += x;
    mean /= static_cast<double>(buffer.size());
    for (double& x : buffer) x -= mean;
}

void BlockDc(Buffer& buffer) {
    Biquad hp;
    hp.SetHighPass(20.0, 0.7071);
    for (double& x : buffer) x = hp.Process(x);
}

void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    std::size_t n = buffer.size();
    // At least two samples are faded, capped at the buffer's length, and the gain starts at 0, so
    // both end samples become exactly zero. In a short buffer the fades overlap and multiply.
    std::size_t fadeIn = std::min(n, std::max<std::size_t>(2, SampleCount(inSeconds)));
    std::size_t fadeOut = std::min(n, std::max<std::size_t>(2, SampleCount(outSeconds)));
    for (std::size_t i = 0; i < fadeIn; ++i)
        buffer[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        buffer[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fadeOut));
}

void NormalizePeak(Buffer& buffer, double peak) {
    double current = Peak(buffer);
    assert(current > 0.0 && "a recipe rendered silence");
    // With asserts compiled out, silence is returned as it is instead of being divided by zero.
    if (current <= 0.0) return;
    for (double& x : buffer) x *= peak / current;
}

void NormalizeRms(Buffer& buffer, double rms) {
    double power = 0.0;
    for (double x : buffer) power += x * x;
    // An empty buffer has no power either, so this also guards the division by its size.
    if (power <= 0.0) return;
    double current = std::sqrt(power / static_cast<double>(buffer.size()));
    for (double& x : buffer) x *= rms / current;
}

void CrossfadeLoop(Buffer& buffer, std::size_t loopLength) {
    assert(buffer.size() > loopLength && "render past the loop end to have something to crossfade");
    std::size_t overlap = buffer.size() - loopLength;
    assert(overlap <= loopLength && "the crossfade cannot be longer than the loop");
    double hh = 0.0, tt = 0.0, ht = 0.0;
    for (std::size_t i = 0; i < overlap; ++i) {
        hh += buffer[i] * buffer[i];
        tt += buffer[loopLength + i] * buffer[loopLength + i];
        ht += buffer[i] * buffer[loopLength + i];
    }
    // Likeness of head and overhang, from 0 to 1. Negative values count as 0: at -1 the midpoint
    // gain below would divide by zero.
    double rho = (hh > 0.0 && tt > 0.0) ? std::clamp(ht / std::sqrt(hh * tt), 0.0, 1.0) : 0.0;
    for (std::size_t i = 0; i < overlap; ++i) {
        double f = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(overlap));
        // Halfway, with f at 0.5, identical parts get a gain of 1 and unrelated ones about 1.41.
        // At i = 0 only the overhang is heard, and its first sample is the one that followed the
        // loop's last, so the seam is continuous.
        double norm = 1.0 / std::sqrt(f * f + (1 - f) * (1 - f) + 2.0 * rho * f * (1 - f));
        buffer[i] = (f * buffer[i] + (1.0 - f) * buffer[loopLength + i]) * norm;
    }
    buffer.resize(loopLength);
}

void FoldLoop(Buffer& buffer, std::size_t loopLength) {
    assert(loopLength > 0 && buffer.size() >= loopLength && "fold needs at least one whole loop");
    // The modulo lets a tail run over several loops: with a length of 100, sample 250 lands on 50.
    // Targets lie below loopLength, so no sample still to be read is altered.
    for (std::size_t i = loopLength; i < buffer.size(); ++i) buffer[i % loopLength] += buffer[i];
    buffer.resize(loopLength);
}

void ProcessLooped(Buffer& loop, const std::function<double(double)>& effect) {
    // The first pass discards its output and only fills the effect's state, leaving the loop
    // intact for the second. The effect must keep that state between calls.
    for (double x : loop) effect(x);
    for (double& x : loop) x = effect(x);
}

namespace {
// Taken by value because nth_element reorders it. Needs at least one value; for an even count it
// returns the upper of the middle two.
double MedianOf(std::vector<double> values) {
    auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
}  // namespace

void StartAtCalmPoint(Buffer& loop) {
    const std::size_t n = loop.size();
    if (n < 3) return;
    auto at = [&loop, n](std::size_t i) { return loop[i % n]; };  // i counts from n on, round the cycle
    // Into sample i from the one before it, and the change of slope at sample i.
    std::vector<double> steps(n), bends(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Counting from n keeps i - 1 from going below zero at the first sample.
        steps[i] = std::abs(at(n + i) - at(n + i - 1));
        bends[i] = std::abs(at(n + i + 1) - 2.0 * at(n + i) + at(n + i - 1));
    }
    const double calmStep = 0.25 * MedianOf(steps), calmBend = MedianOf(bends);
    auto calm = [&](std::size_t i) {
        // Starting at i makes step i the seam, and the bends at i and at the sample before it are
        // the two that reach across it.
        return steps[i] <= calmStep && bends[i] <= calmBend && bends[(i + n - 1) % n] <= calmBend;
    };
    // Of the calm starts, the one nearest silence: a player starts a loop from silence too.
    std::size_t start = n;
    // While `start` equals n no calm point has been found, so the first one is taken whatever its
    // level.
    for (std::size_t i = 0; i < n; ++i)
        if (calm(i) && (start == n || std::abs(loop[i]) < std::abs(loop[start]))) start = i;
    if (start == n) start = static_cast<std::size_t>(std::min_element(steps.begin(), steps.end()) - steps.begin());
    std::rotate(loop.begin(), loop.begin() + static_cast<long>(start), loop.end());
}

namespace {
// A calm start (see StartAtCalmPoint) for each sample: whether starting there keeps the seam's
// step and bend as small as the loop's quiet ones.
std::vector<bool> CalmStarts(const Buffer& loop) {
    // Uses the same limits as StartAtCalmPoint, so keep the two in step. The loop must not be
    // empty, since MedianOf reads an element; the caller has already returned for fewer than three
    // samples.
    const std::size_t n = loop.size();
    auto at = [&loop, n](std::size_t i) { return loop[i % n]; };
    std::vector<double> steps(n), bends(n);
    for (std::size_t i = 0; i < n; ++i) {
        steps[i] = std::abs(at(n + i) - at(n + i - 1));
        bends[i] = std::abs(at(n + i + 1) - 2.0 * at(n + i) + at(n + i - 1));
    }
    const double calmStep = 0.25 * MedianOf(steps), calmBend = MedianOf(bends);
    std::vector<bool> calm(n);
    for (std::size_t i = 0; i < n; ++i)
        calm[i] = steps[i] <= calmStep && bends[i] <= calmBend && bends[(i + n - 1) % n] <= calmBend;
    return calm;
}
}  // namespace

void StartAtAudiblePoint(Buffer& loop, double openingSeconds) {
    const std::size_t n = loop.size(), window = std::min(n, SampleCount(openingSeconds));
    if (n < 3 || window == 0) return;
    // Mean square of the `window` samples from each start, round the cycle, by a running sum.
    std::vector<double> opening(n);
    double sum = 0.0, total = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += loop[i] * loop[i];
    for (double x : loop) total += x * x;
    for (std::size_t i = 0; i < n; ++i) {
        opening[i] = sum / static_cast<double>(window);
        // Slides the window by one: the sample entering is added and the one leaving is dropped,
        // so the cost does not grow with the window. A window as long as the loop adds and drops
        // the same sample.
        sum += loop[(i + window) % n] * loop[(i + window) % n] - loop[i] * loop[i];
    }
    const double level = total / static_cast<double>(n);
    const std::vector<bool> calm = CalmStarts(loop);
    // Closest to the loop's level in dB (a little above it is better than below it).
    auto distance = [level](double meanSquare) {
        double db = 10.0 * std::log10(std::max(meanSquare, 1e-12) / std::max(level, 1e-12));
        return db < 0.0 ? -2.0 * db : std::abs(db - 1.0);
    };
    std::size_t start = n;
    for (std::size_t i = 0; i < n; ++i)
        if (calm[i] && (start == n || distance(opening[i]) < distance(opening[start]))) start = i;
    if (start == n) return StartAtCalmPoint(loop);
    std::rotate(loop.begin(), loop.begin() + static_cast<long>(start), loop.end());
}

namespace {
// `buffer` through two equal Butterworth sections (a fourth-order slope), high- or low-pass;
// a loop is filtered as a loop, so its seam stays smooth.
Buffer Filtered(const Buffer& buffer, double hz, bool highPass, bool looped) {
    Buffer out = buffer;
    Biquad a, b;
    // Each section is 3 dB down at `hz`, so the pair is 6 dB down there.
    for (Biquad* section : {&a, &b}) {
        if (highPass)
            section->SetHighPass(hz, 0.7071);
        else
            section->SetLowPass(hz, 0.7071);
    }
    // Captures the sections by reference, so the state built up in the first pass of ProcessLooped
    // carries into the second.
    auto filter = [&a, &b](double x) { return b.Process(a.Process(x)); };
    if (looped)
        ProcessLooped(out, filter);
    else
        for (double& x : out) x = filter(x);
    return out;
}

Buffer HighPassed(const Buffer& buffer, double hz, bool looped) { return Filtered(buffer, hz, true, looped); }

double Energy(const Buffer& buffer) {
    double e = 0.0;
    for (double x : buffer) e += x * x;
    return e;
}
}  // namespace

double ShareAbove(const Buffer& buffer, double hz, bool looped) {
    const double all = Energy(buffer);
    // Silence counts as 1, so CarryLowsUp leaves it alone for any share up to 1.
    return all > 0.0 ? std::min(1.0, Energy(HighPassed(buffer, hz, looped)) / all) : 1.0;
}

void CarryLowsUp(Buffer& buffer, bool looped, double share) {
    constexpr double kSmallSpeakerHz = 200.0;
    if (buffer.empty() || ShareAbove(buffer, kSmallSpeakerHz, looped) >= share) return;
    // The lows alone, bent by a rectifier (even harmonics) and a saturator (odd ones); only what
    // lands above 200 Hz is kept.
    Buffer lows = Filtered(buffer, kSmallSpeakerHz, false, looped);
    // Scaling by the peak makes the bend depend on the wave's shape, not its loudness; the floor
    // avoids dividing by zero.
    const double top = std::max(Peak(lows), 1e-9);
    // At +top this gives about 1.70 * top and at -top about 0.30 * top. The rectifier also adds a
    // constant offset, which the high-pass below removes.
    for (double& x : lows) x = top * (std::abs(x / top) + 0.7 * std::tanh(3.0 * x / top));
    const Buffer harmonics = HighPassed(lows, kSmallSpeakerHz, looped);
    // As much of them as brings the share up. Filtering is linear, so the share at a gain g is
    // a ratio of two quadratics in g, whose terms are found once; the share grows with g.
    const Buffer highs = HighPassed(buffer, kSmallSpeakerHz, looped),
                 harmonicsHigh = HighPassed(harmonics, kSmallSpeakerHz, looped);
    auto dot = [](const Buffer& p, const Buffer& q) {
        double sum = 0.0;
        for (std::size_t i = 0; i < p.size(); ++i) sum += p[i] * q[i];
        return sum;
    };
    // The first letters stand for energy above the cutoff and the second line's for the whole mix.
    // The harmonics were filtered again for `harmonicsHigh` because ShareAbove would filter the
    // whole mix, harmonics included.
    const double aa = dot(highs, highs), ab = dot(highs, harmonicsHigh), bb = dot(harmonicsHigh, harmonicsHigh);
    const double xx = dot(buffer, buffer), xh = dot(buffer, harmonics), hh = dot(harmonics, harmonics);
    auto shareAt = [&](double g) {
        return (aa + 2 * g * ab + g * g * bb) / std::max(xx + 2 * g * xh + g * g * hh, 1e-30);
    };
    // Bisection: if a gain of 4 falls short, the search goes on between 4 and 8. `high` moves only
    // to gains that reach the share, so it is the end to use; if none does, it stays at 8. Forty
    // halvings narrow the range to under 1e-11.
    double low = 0.0, high = 8.0;
    for (int i = 0; i < 40; ++i) {
        const double gain = 0.5 * (low + high);
        (shareAt(gain) < share ? low : high) = gain;
    }
    Mix(buffer, harmonics, high);
}

void SoftCeiling(Buffer& buffer, double ceiling) {
    // Below the knee nothing changes, and the curve leaves it at slope 1, so there is no corner.
    // With a ceiling of 1, 0.5 stays, 1 becomes about 0.88 and 2 about 0.998.
    const double knee = 0.5 * ceiling, room = ceiling - knee;
    for (double& x : buffer) {
        double level = std::abs(x);
        if (level > knee) x = std::copysign(knee + room * std::tanh((level - knee) / room), x);
    }
}

}  // namespace ecto::soundgen
