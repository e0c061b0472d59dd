#include "game/core/CostumerController.h"
#include "tests/game/service/BarFixture.h"

using game::GameManager;

TEST_F(BarFixture, SmokeCustomerOrders) {
    data->dailyCustomer = 3;
    StartDay();
    ASSERT_EQ(GameManager::Instance->customers.size(), 3u);
    EXPECT_TRUE(GameManager::Instance->customers[2]->ActiveSelf());
    ASSERT_TRUE(RunUntil([] { return GameManager::currentCustomer->sipiciesID >= 0; }));
}
