/*
 * Steps a 16-bit state for draws scaled to a range or a percentage, and sets the shared state
 * directly, from the clock or from a fixed test value.
 */
#include "engine/random.h"

#include <ctime>

uint32_t RandomSeed = 1963;

namespace {
bool gTimeSeedFixed = false;
uint32_t gFixedTimeSeed = 0;
}  // namespace

namespace {

uint32_t Step(uint32_t* seed) {
    *seed = (*seed * 3172621u + 1u) & 0xFFFFu;
    return *seed;
}

}  // namespace

uint32_t NextRandom() { return Step(&RandomSeed); }

int32_t RandomFrom(uint32_t* seed, int32_t n) {
    // These return 0 without advancing the seed.
    if (n == 0 || n == 1) return 0;
    // Scales 0..65535 down to 0..n-1: v = 32768 with n = 10 gives 5.
    const uint32_t v = Step(seed);
    // 64-bit product: identical results up to n = 65536, and no wrap for larger ranges.
    return static_cast<int32_t>((static_cast<uint64_t>(v) * static_cast<uint32_t>(n)) >> 16);
}

int32_t Random(int32_t n) { return RandomFrom(&RandomSeed, n); }

int32_t RandomPercent() {
    const uint32_t v = NextRandom();
    // Uses the high byte: results 0 to 55 come from three byte values each, 56 to 99 from two.
    return static_cast<int32_t>(((v >> 8) & 255u) % 100u);
}

uint32_t SeedRandomFromTime() {
    RandomSeed = gTimeSeedFixed ? gFixedTimeSeed : static_cast<uint32_t>(std::time(nullptr));
    return RandomSeed;
}

void FixTimeSeedForTests(bool fixed, uint32_t seed) {
    gTimeSeedFixed = fixed;
    gFixedTimeSeed = seed;
}

void SetRandomSeed(uint32_t value) { RandomSeed = value; }
