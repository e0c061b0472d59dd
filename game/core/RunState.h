#pragma once

namespace game {

// The game's run-wide static state as one thing: tools and tests that start a new engine
// in the same process clear it here, so no class with statics can be forgotten.
class RunState {
public:
    static void Reset();
};

}  // namespace game
