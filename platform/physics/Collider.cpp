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

Collider::Frame Collider::WorldFrame() const {
    const Node& node = GetNode();
    Frame frame{&node.WorldMatrix(), {}, {}};
    Quat rotation = node.WorldRotation();
    frame.axis[0] = rotation * Vec3{1, 0, 0};
    frame.axis[1] = rotation * Vec3{0, 1, 0};
    frame.axis[2] = rotation * Vec3{0, 0, 1};
    const Mat4& m = *frame.matrix;
    frame.scale = {Length(m.TransformDirection({1, 0, 0})), Length(m.TransformDirection({0, 1, 0})),
                   Length(m.TransformDirection({0, 0, 1}))};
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
