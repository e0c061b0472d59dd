#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

// A capsule around `center` (local space) along one local axis: `height` is its whole length,
// end caps included (a height below 2 x radius gives a sphere). Its radius grows with the
// larger scale across the axis, its height with the scale along it.
class CapsuleCollider : public Collider {
public:
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };  // any other value counts as Y

    static void Describe(TypeInfo& t);

    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    collision::Shape WorldShape() const override;
    void LocalBounds(Vec3& middle, float& reach) const override;
};

}  // namespace engine
