#pragma once

#include "apps/bartender/CommandLine.h"

// The scripted player:
//   bartender --headless --autoplay DAYS [--seed S] [--data-dir DIR] [--dev-serve]
//   bartender --headless-gl --autoplay DAYS --shots DIR [--size WxH] ...   (under Xvfb)
// plays DAYS whole days through injected pointer events at 1/60 s frames and prints one JSON
// line per served customer, then a summary line. With --headless-gl it writes a picture of
// every step of every service into DIR. --dev-serve lets the developer shortcut serve the
// drink kinds that have no station yet. Exit code 1 names the step that hung, 2 a bad
// command line.
int RunAutoplay(const CommandLine& args);
