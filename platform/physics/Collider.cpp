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
        flat = flat || !(scale[i] > 1e-12f);
        frame.axis[i] = flat ? Vec3{} : columns[i] / scale[i];
    }
    frame.scale = {scale[0], scale[1], scale[2]};
    if (flat) {
        Quat rotation = node.WorldRotation();
        frame.axis[0] = rotation * Vec3{1, 0, 0};
        frame.axis[1] = rotation * Vec3{0, 1, 0};
        frame.axis[2] = rotation * Vec3{0, 0, 1};
    }
    return frame;
}

RigidBody* Collider::AttachedRigidBody() const {
    return m_world ? m_world->BodyOf(*this) : nullptr;
}

void Collider::OnActivate() {
    m_world = &GetEngine().GetService<PhysicsWorld>();
    m_world->Add(*this);
}

void Collider::OnDeactivate() {
    if (m_world) m_world->Remove(*this);
    m_world = nullptr;
}

}  // namespace engine
