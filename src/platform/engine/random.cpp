/*
 * Draws all numbers from one generator that starts from a fixed seed and returns to it on engine
 * reset, so the same calls in the same order repeat.
 */
#include "platform/engine/random.h"

#include <random>

#include "platform/engine/engine_core.h"

namespace orin {

namespace {
std::mt19937& Gen() {
    static std::mt19937 g(12345u);
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { Gen().seed(12345u); });
    }
    return g;
}
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(Gen());
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Gen()); }
bool Random::Chance(float p) { return value() < p; }

}  // namespace orin
