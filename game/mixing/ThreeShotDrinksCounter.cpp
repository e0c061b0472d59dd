#include "game/mixing/ThreeShotDrinksCounter.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/RunState.h"
#include "platform/assets/TypeInfo.h"

namespace game {

void ThreeShotDrinksCounter::Describe(engine::TypeInfo& t) {
    t.Base<DrinkStation>();
}

void ThreeShotDrinksCounter::ResetRunState() {
    Instance = nullptr;
    currentDrink = 0;
    fillSteps = 0;
}

void ThreeShotDrinksCounter::OnCreate() {
    DrinkStation::OnCreate();
    Instance = this;
}

void ThreeShotDrinksCounter::OnDestroy() {
    DrinkStation::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void ThreeShotDrinksCounter::FinishIce() {
    CanvasController::Instance->DisableIceCubeRaycaster();
    MainCameraController::animName = "ThreeShotFinishAnim";
    MainCameraController::ProcessAnimation();
    GameManager::glass = Glass();
    GameManager::ServeDrink();
}

ENGINE_REGISTER_COMPONENT(ThreeShotDrinksCounter)
GAME_RUN_STATE(ThreeShotDrinksCounter)

}  // namespace game
