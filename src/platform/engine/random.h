#pragma once
// The game's random numbers: one seeded generator (--seed makes runs repeatable).
#include <cstdint>

namespace orin {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static bool Chance(float p);
};

}  // namespace orin
