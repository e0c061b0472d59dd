/*
 * Builds the world-space box that collision tests work on from the authored centre and size, and a
 * cheaper enclosing sphere for early rejection.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/assets/TypeInfo.h"

namespace engine {

void BoxCollider::Describe(TypeInfo& t) {
    t.Base<Collider>();
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

collision::Shape BoxCollider::WorldShape() const {
    Frame frame = WorldFrame();
    collision::Shape s;
    s.kind = collision::ShapeKind::Box;
    s.center = frame.matrix->TransformPoint(center);
    for (int i = 0; i < 3; ++i)
        s.axis[i] = frame.axis[i];
    Vec3 extent{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    s.half = extent * frame.scale * 0.5f;
    return s;
}

void BoxCollider::LocalBounds(Vec3& middle, float& reach) const {
    middle = center;
    // Half the space diagonal: a 1 x 1 x 1 box reaches 0.87.
    reach = 0.5f * Length(size);
}

}  // namespace engine
