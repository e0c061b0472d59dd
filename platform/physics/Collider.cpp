/*
 * Derives the axes and scale that collider shapes are built on from the node's world matrix, and
 * ties a collider to the PhysicsWorld. WorldFrame splits the matrix, and Turn then applies the
 * collider's own rotation when it is not zero. OnActivate and OnDeactivate set and clear m_world,
 * which AttachedRigidBody relies on.
 */
#include "platform/physics/Collider.h"

#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void Collider::Describe(TypeInfo& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("friction", &Collider::friction);
    t.Field("bounciness", &Collider::bounciness);
    t.Field("rotation", &Collider::rotation);
}

// The axes come from the world matrix's columns; a column scaled to nothing takes its axis
// from the world rotation instead.
Collider::Frame Collider::WorldFrame() const {
    const Node& node = GetNode();
    const Mat4& m = node.WorldMatrix();
    Frame frame{&m, {}, {}};
    const Vec3 columns[3] = {
        {m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
    float scale[3];
    bool flat = false;
    for (int i = 0; i < 3; ++i) {
        scale[i] = Length(columns[i]);
        // The negated test makes NaN count as flat too. Once one column is flat, the axes after it
        // are left zero, and all three are replaced below.
        flat = flat || !(scale[i] > 1e-12f);
        frame.axis[i] = flat ? Vec3{} : columns[i] / scale[i];
    }
    frame.scale = {scale[0], scale[1], scale[2]};
    if (flat) {
        Quat turn = node.WorldRotation();
        frame.axis[0] = turn * Vec3{1, 0, 0};
        frame.axis[1] = turn * Vec3{0, 1, 0};
        frame.axis[2] = turn * Vec3{0, 0, 1};
    }
    if (rotation != Vec3{}) Turn(frame);
    return frame;
}

// The turned axes through the node's matrix, made square again (Gram-Schmidt), with the
// node's stretch along each.
void Collider::Turn(Frame& frame) const {
    // The quaternion is rebuilt only when the angles differ from those it was made from.
    if (rotation != m_turnAngles) {
        m_turn = Quat::Euler(rotation);
        m_turnAngles = rotation;
    }
    const Quat& turn = m_turn;
    Vec3 axis[3];
    float scale[3];
    for (int i = 0; i < 3; ++i) {
        Vec3 local = turn * Vec3{i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f};
        Vec3 world = frame.axis[0] * (local.x * frame.scale.x) +
                     frame.axis[1] * (local.y * frame.scale.y) +
                     frame.axis[2] * (local.z * frame.scale.z);
        // Measured before the axes are squared up: a quarter turn about z at scale (2, 1, 1) gives
        // (1, 2, 1).
        scale[i] = Length(world);
        axis[i] = world;
    }
    axis[0] = Normalized(axis[0]);
    axis[1] = Normalized(axis[1] - axis[0] * Dot(axis[1], axis[0]));
    // The cross product keeps the axes right-handed even under a mirroring matrix.
    axis[2] = Cross(axis[0], axis[1]);
    if (axis[0] == Vec3{} || axis[1] == Vec3{}) return;  // squashed flat: keep the node's
    for (int i = 0; i < 3; ++i)
        frame.axis[i] = axis[i];
    frame.scale = {scale[0], scale[1], scale[2]};
}

RigidBody* Collider::AttachedRigidBody() const {
    return m_world ? m_world->BodyOf(*this) : nullptr;
}

void Collider::OnActivate() {
    m_world = &GetEngine().GetService<PhysicsWorld>();
    m_world->Add(*this);
}

void Collider::OnDeactivate() {
    // The world is told before the pointer is dropped; without a world there is nothing to leave.
    if (m_world) m_world->Remove(*this);
    m_world = nullptr;
}

}  // namespace engine
