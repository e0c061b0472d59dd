/*
 * Slides the panel in from its off-screen offset, then pays out the order's earnings as a timed
 * run of coin launches. m_Move and m_Destination mark the two phases, and the end of the slide
 * switches from one to the other. Activation works out the amount from the current customer and
 * the gameplay data, so both must be set first. The static m_Disable tells a coin, as it
 * activates, whether it belongs to the final launch.
 */
#include "game/payment/EarnedMoneyController.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/LabelText.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace game {

namespace {

// Where the panel starts, to the right of its anchored place.
constexpr engine::Vec2 kOffscreenOffset{900, 0};

}  // namespace

void EarnedMoneyController::Describe(engine::TypeInfo& t) {
    t.Field("earnedMoneyText", &EarnedMoneyController::earnedMoneyText);
    t.Field("tripleMoneyImage", &EarnedMoneyController::tripleMoneyImage);
    t.Field("moveSpeed", &EarnedMoneyController::moveSpeed);
    t.Field("flyingMoneyAnimTime", &EarnedMoneyController::flyingMoneyAnimTime);
}

void EarnedMoneyController::ResetRunState() {
    // The flag is static and outlives the panel, so it can be cleared without an instance.
    m_Disable = false;
}

void EarnedMoneyController::OnCreate() {
    m_rect = GetNode().GetComponent<engine::RectTransform>();
}

void EarnedMoneyController::OnActivate() {
    m_Move = true;
    m_Destination = false;
    m_Disable = false;
    tripleMoneyImage->SetEnabled(true);
    m_rect->SetOffsetMax(kOffscreenOffset);
    m_rect->SetOffsetMin(kOffscreenOffset);
    animTimer = 0;
    moneyChildIndex = 0;
    earnedMoney =
        GameManager::currentCustomer->drinkPrice + GameManager::gameplayData->extraMoneyPerOrder;
    ShowEarnedMoney();
    // Counts the launches still to come, while earnedMoney is the figure on display; both fall by
    // one per coin.
    totalMoneyWillFly = earnedMoney;
}

void EarnedMoneyController::OnFrame() {
    const float dt = GetEngine().Clock().FrameTime();
    if (m_Move) SlideIn(dt);
    if (!m_Destination) return;
    animTimer += dt;
    if (animTimer >= flyingMoneyAnimTime) LaunchCoin();
}

void EarnedMoneyController::SlideIn(float dt) {
    const float step = moveSpeed * dt;
    const engine::Vec2 max = m_rect->OffsetMax();
    const engine::Vec2 min = m_rect->OffsetMin();
    m_rect->SetOffsetMax({max.x - step, max.y});
    m_rect->SetOffsetMin({min.x - step, min.y});
    // The snap to zero below removes any overshoot: from 2 with a step of 5 the offset would
    // otherwise stop at -3.
    if (m_rect->OffsetMax().x > 0) return;
    m_rect->SetOffsetMax({0, 0});
    m_rect->SetOffsetMin({0, 0});
    earnedMoneyText->GetNode().SetActive(true);
    m_Move = false;
    m_Destination = true;
    VisualEffectManager::Instance->EnableMoneyIconBgEffect();
}

// One coin leaves; the last one of the run ends the service before it is launched, so it
// carries the flag that closes the panel when it lands.
void EarnedMoneyController::LaunchCoin() {
    totalMoneyWillFly -= 1;
    animTimer = 0;
    // With 3 to pay the count goes 2, 1, 0, so the third launch ends the run.
    if (totalMoneyWillFly <= 0) {
        m_Destination = false;
        earnedMoneyText->GetNode().SetActive(false);
        tripleMoneyImage->SetEnabled(false);
        m_Disable = true;
        VisualEffectManager::Instance->DisableBgEffectAnim();
        GameManager::EndServing();
    }
    GetNode().Child(1)->Child(static_cast<size_t>(moneyChildIndex))->SetActive(true);
    earnedMoney -= 1;
    ShowEarnedMoney();
    // The 11 coin nodes are reused in turn: after index 10 comes 0 again.
    moneyChildIndex = moneyChildIndex + 1 > kLastCoin ? 0 : moneyChildIndex + 1;
}

void EarnedMoneyController::ShowEarnedMoney() {
    earnedMoneyText->text = LabelText::Money(earnedMoney);
}

}  // namespace game
