/*
 * Checks how GameManager splits the catalogue into static lists of locked and unlocked indices,
 * and how an index is taken off again. Build refills the catalogue, points the static gameplayData
 * at it and runs the split. The run state is reset around each test because those lists outlive
 * the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameManager.h"

using game::GameManager;

namespace {

struct DrinkLists : ::testing::Test {
    void SetUp() override { GameManager::ResetRunState(); }
    void TearDown() override { GameManager::ResetRunState(); }

    void Build(std::vector<bool> locked) {
        data.AllDrinks.clear();
        for (bool l : locked) {
            game::Drink d;
            d.locked = l;
            data.AllDrinks.push_back(d);
        }
        GameManager::gameplayData = &data;
        manager.SetDrinksData();
    }
    game::GameplayData data;
    GameManager manager;
};

}  // namespace

TEST_F(DrinkLists, SplitByTheLockFlagInCatalogueOrder) {
    Build({false, false, true, false, true});
    EXPECT_EQ(GameManager::lockedDrinks, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(GameManager::unlockedDrinks, (std::vector<int32_t>{0, 1, 3}));
    // Splitting again over filled lists must start afresh: drink 2 moves to the unlocked list and
    // nothing stays locked.
    Build({false, false, false});
    EXPECT_TRUE(GameManager::lockedDrinks.empty());
    EXPECT_EQ(GameManager::unlockedDrinks, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DrinkLists, RemovingAnUnlockedDrinkTouchesTheLockedListOnly) {
    struct Case {
        int32_t remove;
        std::vector<int32_t> lockedAfter;
    };
    // Removing 4 leaves {2}, while 3 is an unlocked drink and -1 no drink at all, so both leave
    // {2, 4}.
    for (const Case& c : {Case{4, {2}}, Case{2, {4}}, Case{3, {2, 4}}, Case{-1, {2, 4}}}) {
        SCOPED_TRACE(c.remove);
        Build({false, false, true, false, true});
        GameManager::RemoveDrinkFromUnlockeds(c.remove);
        EXPECT_EQ(GameManager::lockedDrinks, c.lockedAfter);
        EXPECT_EQ(GameManager::unlockedDrinks, (std::vector<int32_t>{0, 1, 3}));
    }
}
