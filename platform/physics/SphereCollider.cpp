/*
 * Turns the authored center and radius into a world-space sphere for collision, and into a local
 * middle and reach for bounds.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeInfo.h"

namespace engine {

void SphereCollider::Describe(TypeInfo& t) {
    t.Base<Collider>();
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

collision::Shape SphereCollider::WorldShape() const {
    Frame frame = WorldFrame();
    collision::Shape s;
    s.kind = collision::ShapeKind::Sphere;
    s.center = frame.matrix->TransformPoint(center);
    for (int i = 0; i < 3; ++i)
        s.axis[i] = frame.axis[i];
    // A sphere cannot stretch into an ellipsoid, so radius 0.5 under scale (1, 3, 2) becomes 1.5
    // in every direction.
    s.radius = std::fabs(radius) * std::max({frame.scale.x, frame.scale.y, frame.scale.z});
    return s;
}

void SphereCollider::LocalBounds(Vec3& middle, float& reach) const {
    middle = center;
    reach = std::fabs(radius);
}

}  // namespace engine
