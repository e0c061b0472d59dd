#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/assets/TypeInfo.h"

// Every suite starts the way the hosts do: with the engine's and the game's types registered.
int main(int argc, char** argv) {
    game::RegisterGameTypes(engine::TypeRegistry::Instance());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
