/*
 * Watches the camera each frame and, when enabled, serves the order once per station visit. The
 * glass is handed to GameManager before ServeDrink, whose sequence moves it.
 */
#include "game/core/DevServeController.h"

#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/RunState.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void DevServeController::Describe(engine::TypeInfo&) {}

void DevServeController::OnFrame() {
    const std::string& clip = MainCameraController::animName;
    if (clip != "OneShotCounterAnim" && clip != "TwoShotCounterAnim") {
        // Any other clip name means the camera has left the station, so the next visit can be
        // served again.
        m_served = false;
        return;
    }
    if (!s_enabled || m_served || !CameraAtStation()) return;
    m_served = true;
    ServeOrder();
}

bool DevServeController::CameraAtStation() {
    if (!MainCameraController::Instance) return false;
    auto* player = MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
    // The clip was chosen above, so a player that has stopped means the camera has arrived.
    return player && !player->IsPlaying();
}

// The glass set out for the order: child 0 of the station's glass holder.
void DevServeController::ServeOrder() {
    DrinkStation* station = DrinkStation::ForOrder();
    engine::Node* glass = station ? station->Glass() : nullptr;
    if (!glass) return;
    GameManager::glass = glass;
    GameManager::ServeDrink();
}

ENGINE_REGISTER_COMPONENT(DevServeController)
GAME_RUN_STATE(DevServeController)

}  // namespace game
