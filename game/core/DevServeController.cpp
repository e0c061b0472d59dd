#include "game/core/DevServeController.h"

#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void DevServeController::Describe(engine::TypeInfo&) {}

void DevServeController::OnFrame() {
    const std::string& clip = MainCameraController::animName;
    if (clip != "OneShotCounterAnim" && clip != "TwoShotCounterAnim") {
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
    return player && !player->IsPlaying();
}

// The glass set out for the order: child 0 of the station's glass holder.
void DevServeController::ServeOrder() {
    engine::Node* holder = nullptr;
    switch (GameManager::currentCustomer->sipiciesID) {
        case 0:
            holder = OneShotDrinkCounter::Instance->GetNode().Child(2);
            break;
        case 1:
            holder = TwoShotDrinksCounter::Instance->GetNode().Child(2);
            break;
        case 2:
            holder = ThreeShotDrinksCounter::Instance->GetNode().Child(3);
            break;
        default:
            return;
    }
    if (!holder || !holder->Child(0)) return;
    GameManager::glass = holder->Child(0);
    GameManager::ServeDrink();
}

ENGINE_REGISTER_COMPONENT(DevServeController)

}  // namespace game
