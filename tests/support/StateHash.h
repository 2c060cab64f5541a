#pragma once
// A fingerprint of a run: values mixed in frame after frame, each rounded first so that the
// fingerprint does not hang on the last bit of a float. A test pins the value of a scripted,
// seeded run, and a change to the dynamics, the order of the random draws or the frame order
// shows as a new value.
//
//   test::StateHash h;
//   for (...) { s.Frames(1); h.Mix(m.ArrowAngle(), 1e3f); }  // to a thousandth of a degree
//   EXPECT_EQ(h.Value(), 0x31195325548b18a0ull) << h;
#include <cmath>
#include <cstdint>
#include <ostream>

namespace ecto::test {

class StateHash {
public:
    // Mixes `v` rounded to the nearest 1 / scale.
    void Mix(double v, double scale) { Mix(static_cast<int64_t>(std::llround(v * scale))); }
    void Mix(float v, float scale) { Mix(static_cast<double>(v), static_cast<double>(scale)); }
    void Mix(int64_t q) {
        for (int b = 0; b < 8; ++b) {  // FNV-1a over the value's eight bytes
            _h ^= static_cast<uint64_t>(q >> (8 * b)) & 0xFF;
            _h *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 1469598103934665603ull;
};

inline std::ostream& operator<<(std::ostream& os, const StateHash& h) {
    return os << std::hex << "0x" << h.Value() << std::dec;
}

}  // namespace ecto::test
