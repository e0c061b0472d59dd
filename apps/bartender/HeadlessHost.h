#pragma once

#include <cstdint>

#include "apps/bartender/CommandLine.h"

// Runs the game without a window at a fixed frame time of 1/60 s:
//   bartender --headless [--frames N] [--seed S] [--data-dir DIR] [--dev]
// and prints {"scene":K,"frames":N,"seed":S} as its last line. SIGINT or SIGTERM ends it
// early, and it quits (which saves) as after its last frame. Exits 1 when the game could
// not be loaded or its last save failed.
int RunHeadless(const CommandLine& args, uint64_t seed);
