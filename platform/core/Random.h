#pragma once
// The one seeded random service. Its own generator and range mapping (not the standard
// library's distributions) so that a seed gives the same draws with every compiler.
#include <cstdint>

namespace ecto {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return _seed; }

    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in the closed interval [min, max].
    float Range(float min, float max);

    uint64_t Next();

private:
    uint64_t _seed = 1;
    uint64_t _s[4]{};
};

}  // namespace ecto
