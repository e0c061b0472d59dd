/*
 * Lifts the rating label each frame and, when its time is up, starts the finishing camera move,
 * passes the two-shot station's glass to GameManager and has the drink served.
 */
#include "game/mixing/LemonShotTextController.h"

#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

void LemonShotTextController::Describe(engine::TypeInfo& t) {
    t.Field("moveSpeed", &LemonShotTextController::moveSpeed);
}

void LemonShotTextController::OnCreate() {
    if (auto* rect = GetNode().GetComponent<engine::RectTransform>())
        m_authoredPosition = rect->AnchoredPosition();
}

void LemonShotTextController::OnActivate() {
    if (auto* rect = GetNode().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(m_authoredPosition);
    lifeTime = 0;
}

void LemonShotTextController::OnFrame() {
    const float dt = GetEngine().Clock().FrameTime();
    GetNode().SetWorldPosition(GetNode().WorldPosition() +
                               engine::Vec3{0, static_cast<float>(moveSpeed) * dt, 0});
    lifeTime += dt;
    // The time limit itself counts as over: with frames of 0.5 s, the third brings lifeTime to 1.5
    // and goes on to serve.
    if (lifeTime < kShowSeconds) return;
    MainCameraController::animName = "TwoShotFinish";
    MainCameraController::ProcessAnimation();
    // The glass is set before ServeDrink, so that serving starts with this order's glass in place.
    GameManager::glass = TwoShotDrinksCounter::Instance->Glass();
    GameManager::ServeDrink();
    GetNode().SetActive(false);
}

}  // namespace game
