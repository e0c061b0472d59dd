#pragma once

#include <vector>

namespace game {

// The game's run-wide static state as one thing: tools and tests that start a new engine in
// the same process clear it here. Every class with run-wide statics registers its reset with
// GAME_RUN_STATE beside its component registration, so none can be left out of Reset.
class RunState {
public:
    using ResetFunction = void (*)();

    static void Reset();
    static bool Register(ResetFunction reset);

private:
    static std::vector<ResetFunction>& Resets();
};

}  // namespace game

// Makes Class::ResetRunState part of RunState::Reset.
#define GAME_RUN_STATE(Class)                             \
    [[maybe_unused]] static const bool kRunState##Class = \
        ::game::RunState::Register(&Class::ResetRunState);
