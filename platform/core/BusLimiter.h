#pragma once
// The master bus's soft limiter: stereo frames in, the same frames out a look-ahead later.
//
// Below the threshold it is a plain delay, so a single clip mastered under the threshold passes
// bit for bit (no pumping). Above it, a soft curve bends the level towards the ceiling without
// ever reaching it, so stacked voices are squeezed smoothly instead of being clipped. The gain
// is planned over the look-ahead (the least gain needed in the window, then averaged over the
// window), so it has fully come down by the time a peak arrives and the output never exceeds the
// ceiling; it recovers with the release time. Both channels share one gain, so the image holds.
//
// Plain C++ with no allocation after construction: it runs in the audio callback.
#include <cstddef>
#include <vector>

namespace ecto {

class BusLimiter {
public:
    struct Settings {
        float threshold = 0.708f;  // -3 dBFS: where the curve starts to bend
        float ceiling = 0.944f;    // -0.5 dBFS: what the curve approaches but never reaches
        float lookaheadSeconds = 0.002f;
        float releaseSeconds = 0.12f;
    };

    BusLimiter(int sampleRate, Settings settings);
    explicit BusLimiter(int sampleRate) : BusLimiter(sampleRate, Settings{}) {}

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, std::size_t frames);
    // The output level the curve gives a peak of `level` (>= 0), without the time smoothing.
    float Curve(float level) const;
    std::size_t LatencyFrames() const { return _window; }
    const Settings& GetSettings() const { return _settings; }

private:
    float NeededGain(float peak) const;

    Settings _settings;
    std::size_t _window;          // look-ahead in frames: the delay and the averaging length
    float _releaseStep;           // one-pole coefficient of the gain's recovery
    std::vector<float> _delayed;  // stereo frames waiting out the look-ahead (ring)
    std::vector<float> _planned;  // released gains of the last window (ring), averaged
    std::size_t _head = 0;
    double _plannedSum;
    float _released = 1.0f;
    std::size_t _bent = 0;  // gains of the window below 1
    // Sliding minimum of the needed gains over the window and one frame more: (frame, gain)
    // pairs, oldest first, gains rising; a ring of fixed size.
    struct Need {
        std::size_t frame;
        float gain;
    };
    std::vector<Need> _minimum;
    std::size_t _minFront = 0, _minCount = 0;
    std::size_t _frame = 0;
};

}  // namespace ecto
