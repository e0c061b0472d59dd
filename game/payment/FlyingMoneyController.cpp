#include "game/payment/FlyingMoneyController.h"

#include <cmath>
#include <limits>

#include "game/core/GameManager.h"
#include "game/payment/EarnedMoneyController.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/math/Random.h"

namespace game {

namespace {

constexpr int kMinTilt = -40;  // degrees, drawn in [-40, 40)
constexpr int kMaxTilt = 40;
constexpr float kMinScale = 0.5f;

// A coin that starts on its target has no direction and lands at once.
engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 0 ? d / length : engine::Vec3{};
}

// The money counter stops at its largest value rather than wrapping round (the save is
// untrusted and may already hold it).
void AddDollar() {
    int32_t& money = GameManager::gameplayData->totalMoney;
    if (money < std::numeric_limits<int32_t>::max()) money += 1;
}

}  // namespace

void FlyingMoneyController::Describe(engine::TypeInfo& t) {
    t.Field("moveSpeed", &FlyingMoneyController::moveSpeed);
    t.Field("scaleSpeed", &FlyingMoneyController::scaleSpeed);
}

engine::Node& FlyingMoneyController::Panel() const {
    return *GetNode().Parent()->Parent();
}

void FlyingMoneyController::OnActivate() {
    m_Disable = false;
    engine::Node& node = GetNode();
    targetPos = Panel().Child(2)->WorldPosition();
    dir = Direction(node.WorldPosition(), targetPos);
    startPos = node.WorldPosition();
    const int tilt = engine::Random::Shared().Range(kMinTilt, kMaxTilt);
    node.SetLocalRotation(engine::Quat::Euler(0, 0, static_cast<float>(tilt)));
    if (EarnedMoneyController::m_Disable) m_Disable = true;
}

void FlyingMoneyController::OnFrame() {
    engine::Node& node = GetNode();
    const float dt = GetEngine().Clock().FrameTime();
    node.SetWorldPosition(node.WorldPosition() + dir * (static_cast<float>(moveSpeed) * dt));
    if (node.LocalScale().x > kMinScale)
        node.SetLocalScale(node.LocalScale() - engine::Vec3{1, 1, 1} * (scaleSpeed * dt));
    if (node.WorldPosition().y >= targetPos.y) Land();
}

// Only the height is tested: the coin counts wherever it is horizontally.
void FlyingMoneyController::Land() {
    engine::Node& node = GetNode();
    node.SetWorldPosition(startPos);
    node.SetLocalScale({1, 1, 1});
    if (m_Disable) ClosePanel();
    AddDollar();
    GameManager::SetTotalMoneyText();
    engine::Audio::Of(GetEngine()).Play("CoinArrive");
    node.SetActive(false);
}

// The last coin launched closes the panel; a coin launched before it that is still on its
// way (both reach the counter in one long frame, and this one is updated first) would stop
// with the panel and its dollar would wait for the next service, so that coin closes it.
void FlyingMoneyController::ClosePanel() {
    engine::Node& coins = *GetNode().Parent();
    for (size_t i = 0; i < coins.ChildCount(); ++i) {
        engine::Node* coin = coins.Child(i);
        if (coin == &GetNode() || !coin->ActiveSelf()) continue;
        coin->GetComponent<FlyingMoneyController>()->m_Disable = true;
        return;
    }
    Panel().SetActive(false);
}

// A coin still on its way when the bar goes (the next day loaded before it landed) has
// been earned all the same.
void FlyingMoneyController::OnDestroy() {
    if (GetNode().ActiveSelf() && GameManager::gameplayData) AddDollar();
}

}  // namespace game
