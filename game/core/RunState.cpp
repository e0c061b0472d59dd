/*
 * Clears the static state of the game's classes by calling their resets one after another.
 * GameManager and MainCameraController merely drop their node pointers and destroy nothing, so the
 * scene's objects have to be torn down separately, and static methods that use Instance must wait
 * until a new scene has set it.
 */
#include "game/core/RunState.h"

#include "game/core/CanvasController.h"
#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/SaveSystem.h"
#include "game/mixing/LemonRotator.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/payment/EarnedMoneyController.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "game/pouring/OneShotDrinkCounter.h"

namespace game {

void RunState::Reset() {
    CanvasController::ResetRunState();
    DrinkStation::ResetRunState();
    GameManager::ResetRunState();
    MainCameraController::ResetRunState();
    SaveSystem::ResetRunState();
    LemonRotator::ResetRunState();
    ThreeShotDrinksCounter::ResetRunState();
    TwoShotDrinksCounter::ResetRunState();
    EarnedMoneyController::ResetRunState();
    BottleRotator::ResetRunState();
    IceCubeRaycaster::ResetRunState();
    OneShotDrinkCounter::ResetRunState();
}

}  // namespace game
