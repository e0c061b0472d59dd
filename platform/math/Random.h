#pragma once

#include <cstdint>

namespace engine {

// One seedable PCG32 generator (O'Neill's XSH-RR variant). All game draws go through
// Shared(), so seeding it once replays a run draw for draw.
class Random {
public:
    // Starts from a fixed seed, so an unseeded run is reproducible too.
    Random();
    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);

    // Uniform over [a, b); a when b <= a. Unbiased (rejection of the uneven tail).
    int Range(int a, int b);
    // Uniform over [a, b); a when b <= a.
    float Range(float a, float b);
    // Uniform over [0, 1).
    float Value();
    // The raw 32-bit draw.
    uint32_t NextUint();

    // The process-wide source every game draw uses.
    static Random& Shared();
    // A seed from the system's entropy, below 2^53 so that it prints and reads back exactly
    // in any JSON reader.
    static uint64_t EntropySeed();

private:
    uint64_t state_ = 0;
};

}  // namespace engine
