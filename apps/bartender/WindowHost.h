#pragma once

#include "apps/bartender/CommandLine.h"

// The hosts that draw, where the build has them (BARTENDER_WINDOW): the desktop window
// (GLFW) natively, the page's canvas in the browser.
//   bartender [--dev] [--data-dir DIR] [--stats]     the game in a window; --stats prints the
//                                                     frame times (median, 95th percentile,
//                                                     worst) at exit, here and headless-gl
//   bartender --headless-gl --frames N --shots DIR [--shot-every K] [--size WxH]
//                                                     renders N frames at 1/60 s off screen
//                                                     (Mesa under Xvfb) and writes
//                                                     DIR/frame-N.png (and every K-th frame)
int RunWindow(const CommandLine& args);
int RunHeadlessGl(const CommandLine& args);
