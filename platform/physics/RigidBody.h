#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class PhysicsWorld;

// A body moved and turned by the physics step. Its colliders are those on its node and on
// descendants without a nearer rigid body. A body whose node is moved or turned from outside
// (reparenting, a set position) takes the new place.
class RigidBody : public Component {
public:
    static void Describe(TypeInfo& t);

    float mass = 1.0f;              // values <= 0 count as a tiny mass
    bool useGravity = true;         // may be switched at any time; a change wakes the body
    bool isKinematic = false;       // moved only by MovePosition; pushes others, nothing pushes it
    float drag = 0.0f;              // fraction of the velocity lost per second
    Vec3 velocity{0, 0, 0};         // world units per second; a non-zero value wakes the body
    Vec3 angularVelocity{0, 0, 0};  // radians per second about world axes; wakes it too
    float angularDrag = 0.05f;      // fraction of the turning lost per second
    bool freezeRotation = false;    // turns only with its node

    void SetUseGravity(bool on);
    // Moves the body to a world position at the next physics step. A dynamic body is placed
    // there (keeping its velocity); a kinematic body travels there during the step.
    void MovePosition(Vec3 position);
    // At rest: slow for a while, so the step leaves it alone until something disturbs it.
    bool Sleeping() const { return m_sleeping; }
    void WakeUp();

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr;
    bool m_sleeping = false;
    float m_slowTime = 0;
    bool m_hasMove = false;
    Vec3 m_moveTarget;
    bool m_placed = false;  // m_placedAt holds the node position the last step wrote
    Vec3 m_placedAt;
    Quat m_placedRotation;
    bool m_seenGravity = true;
    size_t m_index = 0;  // place in the world's body list during a step
};

}  // namespace engine
