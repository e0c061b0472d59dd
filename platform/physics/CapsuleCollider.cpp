/*
 * Builds the world-space capsule that collision tests work on from the authored centre, radius,
 * height and axis, and a cheaper enclosing sphere for early rejection.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeInfo.h"

namespace engine {

void CapsuleCollider::Describe(TypeInfo& t) {
    t.Base<Collider>();
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

collision::Shape CapsuleCollider::WorldShape() const {
    Frame frame = WorldFrame();
    int along = static_cast<int>(direction);
    if (along < 0 || along > 2) along = 1;
    float scales[3] = {frame.scale.x, frame.scale.y, frame.scale.z};
    collision::Shape s;
    s.kind = collision::ShapeKind::Capsule;
    s.center = frame.matrix->TransformPoint(center);
    // The long axis goes first, since half.x holds the length; Z gives the order Z, X, Y.
    for (int i = 0; i < 3; ++i)
        s.axis[i] = frame.axis[(along + i) % 3];
    s.radius = std::fabs(radius) * std::max(scales[(along + 1) % 3], scales[(along + 2) % 3]);
    float halfHeight = std::fabs(height) * scales[along] * 0.5f;
    // Only the stretch between the cap centres is stored: height 2 and radius 0.5 leave 0.5.
    s.half = {std::max(0.0f, halfHeight - s.radius), 0, 0};
    return s;
}

void CapsuleCollider::LocalBounds(Vec3& middle, float& reach) const {
    middle = center;
    reach = std::max(0.5f * std::fabs(height), std::fabs(radius));
}

}  // namespace engine
