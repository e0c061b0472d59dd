#include "game/core/RunState.h"

#include "game/core/CanvasController.h"
#include "game/core/DevServeController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/SaveSystem.h"
#include "game/payment/EarnedMoneyController.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/IceCubeRaycaster.h"

namespace game {

void RunState::Reset() {
    GameManager::ResetRunState();
    CanvasController::ResetRunState();
    MainCameraController::ResetRunState();
    SaveSystem::ResetRunState();
    BottleRotator::ResetRunState();
    IceCubeRaycaster::ResetRunState();
    EarnedMoneyController::ResetRunState();
    DevServeController::Enable(false);
}

}  // namespace game
