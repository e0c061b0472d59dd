/*
 * Grows the text to full size, keeps it there and shrinks it away, with two flags and one timer
 * picking the phase; the last frame hides the node and brings up the earned-money icon.
 */
#include "game/payment/CongratzTextController.h"

#include "game/core/GameManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace game {

namespace {

constexpr float kScaleRate = 10.0f;  // scale units per second, both ways
constexpr float kHoldSeconds = 1.5f;

}  // namespace

void CongratzTextController::Describe(engine::TypeInfo&) {}

void CongratzTextController::OnActivate() {
    timer = 0;
    m_Increase = true;
    m_Decrease = false;
    startPos = GetNode().LocalPosition();
    GetNode().SetLocalScale({0, 0, 0});
}

void CongratzTextController::OnFrame() {
    engine::Node& node = GetNode();
    const float dt = GetEngine().Clock().FrameTime();
    const engine::Vec3 step = engine::Vec3{1, 1, 1} * (dt * kScaleRate);
    timer += dt;
    if (m_Increase) {
        // Steps are not clamped: with 0.03 s frames the scale goes 0.3, 0.6, 0.9, 1.2 and stays
        // there.
        if (node.LocalScale().x < 1)
            node.SetLocalScale(node.LocalScale() + step);
        else
            m_Increase = false;
    }
    if (m_Decrease) {
        node.SetLocalScale(node.LocalScale() - step);
        if (node.LocalScale().x <= 0) {
            node.SetLocalPosition(startPos);
            GameManager::ActivateEarndMoneyIcon();
            node.SetActive(false);
        }
    }
    // The timer runs from activation, so the 1.5 s include the growth; shrinking starts on the
    // frame after this.
    if (timer > kHoldSeconds) m_Decrease = true;
}

}  // namespace game
