#pragma once

#include "apps/bartender/CommandLine.h"

// Runs the game without a window at a fixed frame time of 1/60 s:
//   bartender --headless [--frames N] [--data-dir DIR] [--dev]
// and prints {"scene":K,"frames":N} as its last line.
int RunHeadless(const CommandLine& args);
