#include "platform/math/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

}  // namespace

Random::Random() : Random(kDefaultSeed) {}

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextUint();
    state_ += seed;
    NextUint();
}

uint32_t Random::NextUint() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    return (xorShifted >> rot) | (xorShifted << ((32U - rot) & 31U));
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // The span of any int pair fits 32 unsigned bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Draws below the threshold would favour the low residues: 2^32 mod span of them.
    const uint32_t threshold = (0U - span) % span;
    uint32_t r = NextUint();
    while (r < threshold) {
        r = NextUint();
    }
    return static_cast<int>(static_cast<int64_t>(a) + r % span);
}

float Random::Value() {
    // 24 bits: every value is an exact float below 1.
    return static_cast<float>(NextUint() >> 8U) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) {
    if (!(b > a)) {
        return a;
    }
    const float r = a + (b - a) * Value();
    // Rounding can land on b for wide or tiny ranges; b itself is excluded.
    return r < b ? r : std::nextafter(b, a);
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

uint64_t Random::EntropySeed() {
    std::random_device entropy;
    const uint64_t high = entropy(), low = entropy();
    return ((high << 32U) | low) & ((uint64_t{1} << 53U) - 1);
}

}  // namespace engine
