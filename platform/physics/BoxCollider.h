#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// An oriented box: `center` and `size` in the node's local space, turned and scaled with it.
class BoxCollider : public Collider {
public:
    static void Describe(TypeInfo& t);

    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    collision::Shape WorldShape() const override;
    void LocalBounds(Vec3& middle, float& reach) const override;
};

}  // namespace engine
