/*
 * Turns each incoming frame's peak into a needed gain, takes the sliding minimum, lets it recover
 * gradually, averages it and applies it to the frame leaving the delay. Rings, sums and counters
 * carry over between Process calls, so block boundaries do not affect the result. The first
 * _window frames out are the delay's initial silence.
 */
#include "platform/core/BusLimiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ecto {

// At 48000 Hz the default look-ahead gives a window of 96 frames. The minimum ring needs two
// entries more, 98, because a new need is stored before the expired one is dropped.
BusLimiter::BusLimiter(int sampleRate, Settings settings)
    : _settings(settings),
      _window(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(settings.lookaheadSeconds * sampleRate)))),
      _releaseStep(1.0f - std::exp(-1.0f / std::max(1.0f, settings.releaseSeconds * static_cast<float>(sampleRate)))),
      _delayed(2 * _window, 0.0f), _planned(_window, 1.0f), _plannedSum(static_cast<double>(_window)),
      _minimum(_window + 2) {
    assert(settings.threshold > 0 && settings.threshold < settings.ceiling && "the curve bends between them");
}

float BusLimiter::Curve(float level) const {
    const float t = _settings.threshold, room = _settings.ceiling - _settings.threshold;
    if (level <= t) return level;
    // The slope is 1 at the threshold, so the bend has no kink. With the default settings a level
    // of 1.0 gives about 0.907.
    return t + room * std::tanh((level - t) / room);
}

float BusLimiter::NeededGain(float peak) const { return peak <= _settings.threshold ? 1.0f : Curve(peak) / peak; }

void BusLimiter::Process(float* stereo, std::size_t frames) {
    const std::size_t ring = _minimum.size();
    for (std::size_t i = 0; i < frames; ++i, ++_frame) {
        float* frame = stereo + 2 * i;
        const float need = NeededGain(std::max(std::abs(frame[0]), std::abs(frame[1])));
        // The least gain any frame of the window (and the one leaving it) needs.
        while (_minCount > 0 && _minimum[(_minFront + _minCount - 1) % ring].gain >= need) --_minCount;
        _minimum[(_minFront + _minCount) % ring] = {_frame, need};
        ++_minCount;
        if (_minimum[_minFront].frame + _window + 1 <= _frame) {
            _minFront = (_minFront + 1) % ring;
            --_minCount;
        }
        const float hold = _minimum[_minFront].gain;
        // Down at once (the averaging below smooths it over the look-ahead), up slowly.
        if (hold < _released)
            _released = hold;
        else
            _released = hold - _released < 1e-6f ? hold : _released + (hold - _released) * _releaseStep;
        // The release snaps to hold once within 1e-6, which lets the gain land on exactly 1 and
        // this count return to 0.
        _bent += (_released < 1.0f ? 1 : 0) - (_planned[_head] < 1.0f ? 1 : 0);
        _plannedSum += static_cast<double>(_released) - static_cast<double>(_planned[_head]);
        _planned[_head] = _released;
        // Below the threshold every gain of the window is exactly 1 and the frame passes as it is.
        const float gain = _bent == 0 ? 1.0f : static_cast<float>(_plannedSum / static_cast<double>(_window));
        if (_bent == 0) _plannedSum = static_cast<double>(_window);  // no rounding left over
        // This slot was written _window frames ago, so it is read before the new frame replaces
        // it.
        float* slot = _delayed.data() + 2 * _head;
        const float left = slot[0], right = slot[1];
        slot[0] = frame[0];
        slot[1] = frame[1];
        frame[0] = left * gain;
        frame[1] = right * gain;
        _head = (_head + 1) % _window;
    }
}

}  // namespace ecto
