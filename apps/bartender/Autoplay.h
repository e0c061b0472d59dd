#pragma once

#include <cstdint>

#include "apps/bartender/CommandLine.h"

// The scripted player:
//   bartender --headless --autoplay DAYS [--seed S] [--data-dir DIR]
//   bartender --headless-gl --autoplay DAYS --shots DIR [--size WxH] ...   (under Xvfb)
// plays DAYS whole days through injected pointer events at 1/60 s frames and prints one JSON
// line per served customer, then a summary line with the seed that replays it. With
// --headless-gl it writes a picture of every step of every service into DIR. SIGINT or SIGTERM
// stops the play at its next step; the game then quits, which saves. Exit code 1 names the
// step that hung or says that the save failed, 2 a bad command line.
int RunAutoplay(const CommandLine& args, uint64_t seed);
