/*
 * Runs the bar with the dev-serve controller switched on and off, and tells from GameManager's
 * glass and customer count whether an order was served without a player. Each test first brings
 * the view to the first order's station, the point from which the controller acts.
 */
#include "game/core/DevServeController.h"
#include "tests/game/service/BarFixture.h"

using game::GameManager;
using game::MainCameraController;

namespace {

class DevServe : public BarFixture {
protected:
    void TearDown() override {
        game::DevServeController::Enable(false);
        BarFixture::TearDown();
    }
    // Takes the first order and moves the view to its station, as the payment does.
    void OrderAndReachStation() {
        for (game::Drink& d : data->AllDrinks)
            d.locked = d.sipiciesID != 0;
        // With a second customer waiting, a repeated service would show as a count of 0 instead of
        // 1.
        data->dailyCustomer = 2;
        StartDay();
        ASSERT_TRUE(RunUntil([] { return GameManager::currentCustomer->sipiciesID >= 0; }));
        MainCameraController::animName = "OneShotCounterAnim";
        MainCameraController::ProcessAnimation();
    }
};

}  // namespace

TEST_F(DevServe, ServesTheSetOutGlassOnceTheCameraHasReachedTheStation) {
    game::DevServeController::Enable(true);
    OrderAndReachStation();
    engine::Node* setOut =
        GameManager::glasses[static_cast<size_t>(GameManager::currentCustomer->glassID)];
    ASSERT_TRUE(RunUntil([] { return GameManager::glass != nullptr; }, 600));
    EXPECT_EQ(GameManager::glass, setOut);
    // The hand-over's waits add up to 1.2 s, about 72 frames at 60 a second, so after 80 the
    // service has been counted.
    Frames(80);
    EXPECT_EQ(GameManager::remainingCustomers, 1);
    Frames(120);
    EXPECT_EQ(GameManager::remainingCustomers, 1);  // served once only
}

TEST_F(DevServe, DoesNothingUnlessEnabled) {
    OrderAndReachStation();
    Frames(400);
    EXPECT_EQ(GameManager::glass, nullptr);
    EXPECT_EQ(GameManager::remainingCustomers, 2);
}
