/*
 * Turns SIGINT and SIGTERM into a flag that the run loops poll at points where they can stop.
 */
#include "apps/bartender/QuitSignals.h"

#include <csignal>

namespace {

// A handler may portably write a variable of this type. It is never cleared, so one signal holds
// for the rest of the process.
volatile std::sig_atomic_t g_signalled = 0;

void OnQuitSignal(int) {
    g_signalled = 1;
}

}  // namespace

void CatchQuitSignals() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignalled() {
    return g_signalled != 0;
}
