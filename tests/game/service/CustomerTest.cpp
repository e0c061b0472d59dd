/*
 * Drives one customer through the bar by hand: walking in, turning to the counter, ordering and
 * leaving. Place starts a day that waits for the play button, then sets the pose and speeds of
 * customers[0], which stays still until the test activates it. From there the tests run frames and
 * read back the pose, the current order and the static state of the mixing counters. Anything that
 * shapes the order, such as the locks, is set before the customer is activated.
 */
#include "game/core/CanvasController.h"
#include "game/core/CostumerController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "platform/animation/CharacterStateMachine.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

using game::GameManager;

namespace {

// A day whose customers wait (play button shown), so that one can be placed and let go.
class Customer : public BarFixture {
protected:
    engine::Node* Place(engine::Vec3 position, float heading, int walkSpeed, int rotationSpeed) {
        // Set before the day starts, because the bar's first frame would otherwise send in a
        // customer itself.
        data->m_FirstOpen = true;
        StartDay();
        engine::Node* node = GameManager::Instance->customers[0];
        node->SetWorldPosition(position);
        node->SetWorldRotation(engine::Quat::Euler(0, heading, 0));
        auto* costumer = node->GetComponent<game::CostumerController>();
        costumer->walkSpeed = walkSpeed;
        costumer->rotationSpeed = rotationSpeed;
        return node;
    }
    float Heading(const engine::Node* node) const {
        return engine::EulerAngles(node->WorldRotation()).y;
    }
    // Only drink `index` can be ordered.
    void OnlyOrderable(size_t index) {
        // With a single drink unlocked the order is predictable, so tests can compare it with a
        // known catalogue entry.
        for (size_t i = 0; i < data->AllDrinks.size(); ++i)
            data->AllDrinks[i].locked = i != index;
    }
};

}  // namespace

TEST_F(Customer, WalksAlongMinusXAndTurnsOnlyFromXThreeOn) {
    engine::Node* node = Place({5, 0, 5.2f}, 270, 2, 90);
    node->SetActive(true);
    Frames(1);  // first frame: the first walk step
    // At 2 units a second and 60 frames a second one step is 1/30, so x goes from 5 to about
    // 4.967.
    EXPECT_NEAR(node->WorldPosition().x, 5 - 1.0f / 30, 1e-4f);
    EXPECT_NEAR(Heading(node), 270, 1e-3f);
    // RunUntil tests the condition before each frame, so it stops right after the step that
    // reaches 3, before a turning frame has run.
    ASSERT_TRUE(RunUntil([&] { return node->WorldPosition().x <= 3; }));
    EXPECT_NEAR(Heading(node), 270, 1e-3f);
    Frames(2);
    EXPECT_LT(Heading(node), 270);
    EXPECT_NEAR(node->WorldPosition().z, 5.2f, 1e-4f);
}

TEST_F(Customer, AtTheCounterAlreadyItOnlyTurnsThenOrdersATwoShotDrink) {
    OnlyOrderable(4);  // a two-shot drink poured from bottles 3 then 2
    engine::Node* node = Place({1, 0, 5.2f}, 200, 2, 90);
    game::TwoShotDrinksCounter::fillSteps = 0;
    // 77 is an arbitrary marker: if a two-shot order also wrote to the three-shot counter, the
    // check below would see it change.
    game::ThreeShotDrinksCounter::fillSteps = 77;
    node->SetActive(true);
    // sipiciesID stays negative until an order is placed. The turn from 200 to 180 at 90 degrees a
    // second is 1.5 degrees a frame, so about 14 frames.
    ASSERT_TRUE(RunUntil([] { return GameManager::currentCustomer->sipiciesID >= 0; }));
    EXPECT_NEAR(node->WorldPosition().x, 1, 1e-5f);
    EXPECT_LE(Heading(node), 180);
    const game::Drink& d = data->AllDrinks[4];
    // The controller's drinkID is compared with the position in AllDrinks, not with the drinkID
    // field of the catalogue entry.
    EXPECT_EQ(node->GetComponent<game::CostumerController>()->drinkID, 4);
    EXPECT_EQ(GameManager::currentCustomer->drinkPrice, d.drinkPrice);
    EXPECT_EQ(GameManager::currentCustomer->drinkIndexInList, 4);
    EXPECT_EQ(GameManager::currentCustomer->allDrinks, d.allDrinks);
    EXPECT_EQ(game::TwoShotDrinksCounter::fillSteps, 2);
    // The counter starts at the last entry of the drink's bottle list, with two fill steps to go.
    EXPECT_EQ(game::TwoShotDrinksCounter::currentDrink, d.allDrinks.back());
    EXPECT_EQ(game::ThreeShotDrinksCounter::fillSteps, 77);  // untouched
    EXPECT_TRUE(
        game::CanvasController::Instance->speechBubbleDrinkText->GetNode().Parent()->ActiveSelf());
    EXPECT_EQ(game::CanvasController::Instance->speechBubbleDrinkText->text, d.drinkName);
}

TEST_F(Customer, LeavingAlreadyFacingAwayWalksStraightAndDeactivatesPastMinusFive) {
    engine::Node* node = Place({1, 0, 5.2f}, 180, 2, 90);
    node->SetActive(true);
    Frames(1);  // orders at once: already at the counter, facing it
    ASSERT_GE(GameManager::currentCustomer->sipiciesID, 0);
    node->SetWorldPosition({-4.9f, 0, 5.2f});
    node->SetWorldRotation(engine::Quat::Euler(0, 275, 0));
    node->GetComponent<game::CostumerController>()->StartGoingAway();
    // No frame has run since the call, so StartGoingAway takes the first step itself: -4.9 becomes
    // about -4.933.
    EXPECT_NEAR(node->WorldPosition().x, -4.9f - 1.0f / 30, 1e-4f);
    // Only about two more steps are needed to reach -5, so ten frames leave room for rounding.
    ASSERT_TRUE(RunUntil([&] { return !node->ActiveSelf(); }, 10));
    EXPECT_LE(node->WorldPosition().x, -5);
    EXPECT_NEAR(Heading(node), 275, 1e-3f);
}
