/*
 * Adds the one-shot drink's steps to DrinkStation: the order selects the bottle, and once it is
 * sent back the ice step opens, ending with the drink served.
 */
#include "game/pouring/OneShotDrinkCounter.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"

namespace game {

namespace {

constexpr int32_t kTiltTutorialID = 3;
constexpr int32_t kIceTutorialID = 4;

}  // namespace

void OneShotDrinkCounter::Describe(engine::TypeInfo& t) {
    t.Base<DrinkStation>();
    t.Check(&DrinkStation::CheckBottles);
}

void OneShotDrinkCounter::OnCreate() {
    DrinkStation::OnCreate();
    Instance = this;
}

void OneShotDrinkCounter::OnDestroy() {
    DrinkStation::OnDestroy();
    // Cleared only if it still points here, so a station created before this one goes keeps its
    // registration.
    if (Instance == this) Instance = nullptr;
}

int32_t OneShotDrinkCounter::PouredBottle() const {
    // A current customer must be set before this is called.
    return GameManager::currentCustomer->drinkID;
}

void OneShotDrinkCounter::EnableBottleEffector() {
    LightBottle();
}

void OneShotDrinkCounter::BottleButton() {
    PickBottle("OneShotBottleAnim", BottleRotator::Bottles::OneShot, kTiltTutorialID);
}

void OneShotDrinkCounter::EnableBottleLiquidFlow() {
    PourBottle();
}

void OneShotDrinkCounter::LetBottleGoBack() {
    SendBottleBack();
    CanvasController::Instance->EnableIceCubeRaycaster();
    // The id goes in before EnableTutorial, because enabling is what makes the canvas look up its
    // hint by tutorialID.
    TutorialCanvasContoller::Instance->tutorialID = kIceTutorialID;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

void OneShotDrinkCounter::FinishIce() {
    MainCameraController::animName = "OneShotFinish";
    MainCameraController::ProcessAnimation();
    // Replaced before the call below, so ServeDrink runs with a default glass.
    GameManager::glass = Glass();
    GameManager::ServeDrink();
    CanvasController::Instance->DisableIceCubeRaycaster();
}

}  // namespace game
