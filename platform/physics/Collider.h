#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/Shape.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

// Base of the collider shapes. A collider belongs to the nearest live RigidBody on its node
// or up its parent chain (compound shapes); without one it is static. Its layer is its
// node's Layer(). A trigger collider does not collide: it reports the colliders that enter it.
class Collider : public Component {
public:
    static void Describe(TypeInfo& t);

    bool isTrigger = false;
    float friction = 0.4f;    // Coulomb coefficient; a pair uses the mean of its two
    float bounciness = 0.0f;  // 0..1; a pair uses the larger of its two
    // Euler degrees turning the shape within its node, so one node can hold walls at angles.
    Vec3 rotation{0, 0, 0};

    // The rigid body this collider belongs to, or nullptr when static.
    RigidBody* AttachedRigidBody() const;
    // The shape in world space from the node's current placement.
    virtual collision::Shape WorldShape() const = 0;
    // A sphere in local space around the whole shape, for quick rejection.
    virtual void LocalBounds(Vec3& middle, float& reach) const = 0;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    // The shape's world frame: the node's, turned by `rotation`; unit axes and the scale
    // along each (under uneven node scale, a turned shape keeps right angles: approximate).
    struct Frame {
        const Mat4* matrix;
        Vec3 axis[3];
        Vec3 scale;
    };
    Frame WorldFrame() const;
    void Turn(Frame& frame) const;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr;
    uint32_t m_id = 0;  // given by the world while registered
    // `rotation` as a quaternion, made again only when the angles change.
    mutable Vec3 m_turnAngles{0, 0, 0};
    mutable Quat m_turn{};
};

}  // namespace engine
