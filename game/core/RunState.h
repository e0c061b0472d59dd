#pragma once

namespace game {

// The game's run-wide static state as one thing: tools and tests that start a new engine in
// the same process clear it here. Reset lists every class with run-wide statics; a class that
// gains some adds its ResetRunState to that list.
class RunState {
public:
    static void Reset();
};

}  // namespace game
