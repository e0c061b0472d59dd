/*
 * Checks --seed before touching the shared generator, so a malformed or negative value leaves it
 * unchanged.
 */
#include "apps/bartender/RandomSeed.h"

#include "platform/math/Random.h"

std::optional<uint64_t> SeedRandom(const CommandLine& args) {
    bool ok = true;
    const std::optional<long long> given = args.Number("--seed", ok);
    if (!ok || (given && *given < 0)) return std::nullopt;
    // Tests presence, not value, so --seed 0 stays 0.
    const uint64_t seed = given ? static_cast<uint64_t>(*given) : engine::Random::EntropySeed();
    engine::Random::Shared().Seed(seed);
    return seed;
}
