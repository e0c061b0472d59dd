/*
 * Rocks a node by a cycle of four swings whose speed is a decaying strength. IncreaseSpeed raises
 * the strength and switches OnFrame on; OnFrame advances the current swing, then lowers the
 * strength and notes in m_End whether it has run down. Second and Fourth undo the swing before
 * them, so only there, near the middle, may the motion stop.
 */
#include "game/pouring/GlassAnimator.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace game {

namespace {

// Strength at or below which the wobble ends and stops decaying.
constexpr float kEndStrength = 3.0f;

}  // namespace

void GlassAnimator::Describe(engine::TypeInfo& t) {
    t.Field("maxRotateDegree", &GlassAnimator::maxRotateDegree);
    t.Field("speedMultiplier", &GlassAnimator::speedMultiplier);
    t.Field("rotateSpeed", &GlassAnimator::rotateSpeed);
    t.Field("moveSpeed", &GlassAnimator::moveSpeed);
    t.Field("scaleSpeed", &GlassAnimator::scaleSpeed);
    t.Field("startPos", &GlassAnimator::startPos);
    t.Field("startScale", &GlassAnimator::startScale);
    t.Operation("IncreaseSpeed", &GlassAnimator::IncreaseSpeed);
}

void GlassAnimator::OnActivate() {
    // Activation drops any wobble under way and the authored strength, so the node stays still
    // until IncreaseSpeed is called.
    engine::Node& node = GetNode();
    node.SetLocalRotation(engine::Quat::Euler(0, 0, 0));
    node.SetLocalScale(startScale);
    node.SetLocalPosition(startPos);
    speedMultiplier = 0;
    m_End = false;
    m_Enable = false;
    rotateAmount = 0;
    state = States::First;
}

void GlassAnimator::IncreaseSpeed() {
    // Both branches keep the strength at 13 or less: from 0 it goes to 10, from 2 to 12, and from
    // 8 to 13 instead of 18.
    speedMultiplier = speedMultiplier > kEndStrength ? 13.0f : speedMultiplier + 10.0f;
    m_Enable = true;
}

void GlassAnimator::OnFrame() {
    if (!m_Enable) return;
    float dt = GetEngine().Clock().FrameTime();
    switch (state) {
        case States::First:
            FirstState(dt);
            break;
        case States::Second:
            SecondState(dt);
            break;
        case States::Third:
            ThirdState(dt);
            break;
        case States::Fourth:
            FourthState(dt);
            break;
    }
    if (speedMultiplier > kEndStrength) {
        // Loses 3 per second, so a strength of 13 takes about 3.3 seconds to run down. It then
        // holds near 3 rather than reaching 0, which would freeze the node in mid-swing before it
        // could get back to the middle.
        speedMultiplier -= kEndStrength * dt;
        m_End = false;
    } else {
        m_End = true;
    }
}

void GlassAnimator::FirstState(float dt) {
    if (!Swing(dt, +1, -1, +1)) return;
    rotateAmount = 0;
    state = States::Second;
}

void GlassAnimator::SecondState(float dt) {
    // The signs are the exact reverse of First's, which brings the node back. Third and Fourth
    // pair up likewise, but Third grows the z scale as First does, so the contents stretch on both
    // sides.
    if (Swing(dt, -1, +1, -1)) EndSwingBack(States::Third);
}

void GlassAnimator::ThirdState(float dt) {
    if (!Swing(dt, -1, +1, +1)) return;
    rotateAmount = 0;
    state = States::Fourth;
}

void GlassAnimator::FourthState(float dt) {
    if (Swing(dt, +1, -1, -1)) EndSwingBack(States::First);
}

// rotateAmount adds up degrees without the sign, so one limit serves both directions. With dt
// 0.02, strength 10 and rotateSpeed 2, k is 0.2 and the frame turns 0.4 degrees. The last frame
// may overshoot the limit a little, so paired swings cancel only roughly.
bool GlassAnimator::Swing(float dt, float turnSign, float moveSign, float scaleSign) {
    float k = dt * speedMultiplier;
    float turn = k * rotateSpeed;
    rotateAmount += turn;
    engine::Node& node = GetNode();
    node.SetLocalRotation(engine::RotateLocal(node.LocalRotation(), {turnSign * turn, 0, 0}));
    engine::Vec3 position = node.LocalPosition();
    position.z += moveSign * k * moveSpeed;
    node.SetLocalPosition(position);
    engine::Vec3 scale = node.LocalScale();
    scale.z += scaleSign * k * scaleSpeed;
    node.SetLocalScale(scale);
    return rotateAmount >= maxRotateDegree;
}

void GlassAnimator::EndSwingBack(States next) {
    if (m_End) {
        Rest();
        return;
    }
    rotateAmount = 0;
    state = next;
}

// The fixed rest pose of the liquid masker.
void GlassAnimator::Rest() {
    // Setting the pose outright removes the small errors the swings have left.
    engine::Node& node = GetNode();
    node.SetLocalRotation(engine::Quat::Euler(0, 0, 0));
    node.SetLocalPosition({0, 0, 0});
    node.SetLocalScale({100, 130, 100});
    m_End = false;
    m_Enable = false;
    rotateAmount = 0;
    state = States::First;
    speedMultiplier = 0;
}

}  // namespace game
