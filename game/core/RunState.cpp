/*
 * Collects the reset functions of the classes and runs them in the order they registered.
 */
#include "game/core/RunState.h"

namespace game {

std::vector<RunState::ResetFunction>& RunState::Resets() {
    // Created on first use, so registrations made during static initialisation work in any order
    // across files.
    static std::vector<ResetFunction> resets;
    return resets;
}

bool RunState::Register(ResetFunction reset) {
    Resets().push_back(reset);
    return true;
}

void RunState::Reset() {
    for (ResetFunction reset : Resets())
        reset();
}

}  // namespace game
