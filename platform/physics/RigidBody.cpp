/*
 * Keeps the state a physics body carries between steps and ties its lifetime in the world to
 * activation. The setters only store a request, such as a move target, and wake the body; the
 * placing itself is left to the physics step.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::Describe(TypeInfo& t) {
    t.Field("mass", &RigidBody::mass);
    t.Field("useGravity", &RigidBody::useGravity);
    t.Field("isKinematic", &RigidBody::isKinematic);
    t.Field("drag", &RigidBody::drag);
    t.Field("velocity", &RigidBody::velocity);
    t.Field("angularVelocity", &RigidBody::angularVelocity);
    t.Field("angularDrag", &RigidBody::angularDrag);
    t.Field("freezeRotation", &RigidBody::freezeRotation);
    t.Operation("WakeUp", &RigidBody::WakeUp);
}

void RigidBody::SetUseGravity(bool on) {
    useGravity = on;
    WakeUp();
}

void RigidBody::MovePosition(Vec3 position) {
    // A NaN or infinite coordinate is dropped whole: an earlier pending target stays and a
    // sleeping body sleeps on.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    m_hasMove = true;
    m_moveTarget = position;
    WakeUp();
}

void RigidBody::WakeUp() {
    m_sleeping = false;
    m_slowTime = 0;
}

void RigidBody::OnActivate() {
    m_world = &GetEngine().GetService<PhysicsWorld>();
    // A place remembered from an earlier activation must not pass for the last step's.
    m_placed = false;
    m_seenGravity = useGravity;
    WakeUp();
    m_world->Add(*this);
}

void RigidBody::OnDeactivate() {
    if (m_world) m_world->Remove(*this);
    m_world = nullptr;
}

}  // namespace engine
