/*
 * Moves one customer through its visit with two sequences. The first frame draws random clips and
 * starts the approach, which walks towards smaller x, turns to the counter and ends in Order.
 * Order copies a random unlocked drink into GameManager::currentCustomer, then opens the speech
 * bubble and requests the drink. After that the customer waits until ReceiveDrink and
 * StartGoingAway are called from outside; the second sequence walks it off and deactivates its
 * node.
 */
#include "game/core/CostumerController.h"

#include <string>

#include "game/core/CanvasController.h"
#include "game/core/CounterManager.h"
#include "game/core/GameManager.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "platform/animation/CharacterStateMachine.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"

namespace game {
namespace {

// Hands the bottle list to the station class's static fields. The last element is poured first:
// for the list 4, 7, 2, fillSteps becomes 3 and currentDrink 2. The list must not be empty, since
// back() needs an element.
template <class Station>
void SetBottleOrder(const Drink& d) {
    Station::fillSteps = static_cast<int32_t>(d.allDrinks.size());
    Station::currentDrink = d.allDrinks.back();
}

}  // namespace

void CostumerController::Describe(engine::TypeInfo& t) {
    t.Field("walkSpeed", &CostumerController::walkSpeed);
    t.Field("rotationSpeed", &CostumerController::rotationSpeed);
}

void CostumerController::OnFirstFrame() {
    animator = GetNode().GetComponent<engine::CharacterStateMachine>();
    overrider = &animator->Overrides();
    SetAnimationClips();
    StartSequence(ApproachingToCounter());
}

void CostumerController::SetAnimationClips() {
    engine::Assets& assets = GetEngine().GetAssets();
    int o = engine::Random::Shared().Range(0, 2);
    // The key stays "order1" whichever file is drawn, because it names the clip being replaced;
    // "receive1" below works the same way.
    overrider->SetOverride(
        "order1",
        assets.Load<engine::Clip>("Animations/Charackter/Ordering/order" + std::to_string(o)));
    int r = engine::Random::Shared().Range(0, 5);
    overrider->SetOverride(
        "receive1",
        assets.Load<engine::Clip>("Animations/Charackter/Receiving/receive" + std::to_string(r)));
}

float CostumerController::FrameTime() const {
    return GetEngine().Clock().FrameTime();
}

float CostumerController::Heading() const {
    return engine::EulerAngles(GetNode().WorldRotation()).y;
}

// Scaled by frame time, so the pace does not depend on the frame rate: at walkSpeed 2, a frame of
// 0.5 s moves x by -1.
void CostumerController::WalkStep() {
    GetNode().SetWorldPosition(GetNode().WorldPosition() +
                               engine::Vec3{-(FrameTime() * static_cast<float>(walkSpeed)), 0, 0});
}

void CostumerController::Turn(float degrees) {
    GetNode().RotateLocal({0, degrees, 0});
}

engine::Sequence CostumerController::ApproachingToCounter() {
    engine::Audio::Of(GetEngine()).Play("CustomerArrive");
    while (GetNode().WorldPosition().x > 3) {
        WalkStep();
        co_await engine::WaitFrame();
    }
    // Turns at a third of the speed while still walking: at rotationSpeed 90, a frame of 0.1 s
    // turns 3 degrees instead of 9.
    while (GetNode().WorldPosition().x > 1.1f) {
        WalkStep();
        Turn(-(FrameTime() * static_cast<float>(rotationSpeed)) / 3);
        co_await engine::WaitFrame();
    }
    // Finishes the turn on the spot, stopping at the first heading of 180 or less.
    while (Heading() > 180) {
        Turn(-(FrameTime() * static_cast<float>(rotationSpeed)));
        co_await engine::WaitFrame();
    }
    Order();
}

void CostumerController::Order() {
    animator->SetTrigger("Order");
    const auto& unlocked = GameManager::unlockedDrinks;
    int k = engine::Random::Shared().Range(0, static_cast<int>(unlocked.size()));
    // at() throws when no drink is unlocked, so the list needs at least one entry.
    drinkID = unlocked.at(static_cast<size_t>(k));
    const Drink& d = GameManager::gameplayData->AllDrinks.at(static_cast<size_t>(drinkID));
    CurrentCostumer& order = *GameManager::currentCustomer;
    order.sipiciesID = d.sipiciesID;
    order.drinkID = d.drinkID;
    order.drinkPrice = d.drinkPrice;
    order.drinkName = d.drinkName;
    order.allDrinks = d.allDrinks;
    order.glassID = d.glassID;
    order.drinkIndexInList = d.indexInList;
    if (d.sipiciesID == 1) SetBottleOrder<TwoShotDrinksCounter>(d);
    if (d.sipiciesID == 2) SetBottleOrder<ThreeShotDrinksCounter>(d);
    // The order record must be complete by now: the bubble reads its drinkName, and
    // DrinkStation::ForOrder finds the station by its sipiciesID.
    CanvasController::EnableSpeechBubble();
    CounterManager::Instance->RequestDrink();
    animator->SetTrigger("Wait");
}

void CostumerController::StartGoingAway() {
    StartSequence(GoAway());
}

void CostumerController::ReceiveDrink() {
    animator->SetTrigger("Receive");
}

engine::Sequence CostumerController::GoAway() {
    animator->SetTrigger("Walk");
    while (GetNode().WorldPosition().x > -5) {
        WalkStep();
        if (Heading() < 270) Turn(FrameTime() * static_cast<float>(rotationSpeed));
        co_await engine::WaitFrame();
    }
    // Completes the turn if the customer passed x = -5 before reaching a heading of 270.
    while (Heading() < 270) {
        Turn(FrameTime() * static_cast<float>(rotationSpeed));
        co_await engine::WaitFrame();
    }
    GetNode().SetActive(false);
}

}  // namespace game
