#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere around `center` (local space); its radius grows with the node's largest scale.
class SphereCollider : public Collider {
public:
    static void Describe(TypeInfo& t);

    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    collision::Shape WorldShape() const override;
    void LocalBounds(Vec3& middle, float& reach) const override;
};

}  // namespace engine
