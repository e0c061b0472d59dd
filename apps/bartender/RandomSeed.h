#pragma once

#include <cstdint>
#include <optional>

#include "apps/bartender/CommandLine.h"

// Seeds the shared random source once at start: with --seed S, so that a run can be played
// again draw for draw, else from the system's entropy, so that every new game differs.
// Returns the seed used, or nothing for a malformed --seed.
std::optional<uint64_t> SeedRandom(const CommandLine& args);
