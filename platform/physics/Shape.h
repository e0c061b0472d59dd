#pragma once

// Collision geometry of the physics layer. Every shape is a "rounded box": an oriented core
// box (half extents `half` along `axis`) grown by `radius`. A box has radius 0, a sphere a
// zero core, a capsule a core segment along axis[0] (half.x long each way).

#include <cstdint>

#include "platform/math/Math.h"

namespace engine::collision {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// Row-major; for inertia.
struct Mat3 {
    float m[9] = {};
    Vec3 operator*(Vec3 v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }
};

struct Aabb {
    Vec3 min;
    Vec3 max;
};

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center;
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 half;
    float radius = 0;
};

// Separation of two shapes: moving `a` by normal * depth (or `b` the other way) parts them.
// A negative depth is the gap between shapes that do not touch (for boxes a lower bound).
struct Contact {
    Vec3 normal{0, 1, 0};
    float depth = 0;
};

struct RayHit {
    float distance = 0;
    Vec3 normal;
};

bool operator==(const Shape& a, const Shape& b);
Aabb Bounds(const Shape& shape);
bool Overlaps(const Aabb& a, const Aabb& b);
bool IsFinite(const Shape& shape);
Shape Translated(Shape shape, Vec3 offset);

// The point of the shape nearest to `point` (the point itself when inside).
Vec3 ClosestPoint(const Shape& shape, Vec3 point);

// `direction` must be unit length. A ray that starts inside the shape does not hit it.
bool RayShape(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit);

// Normal points from b towards a.
Contact Collide(const Shape& a, const Shape& b);

// Where two shapes touch, for the normal and depth Collide gave: boxes meeting face to face
// give four corners that span their overlap, an edge or a corner fewer; a capsule lying on a
// face gives the ends of its overlap; other rounded shapes and crossing edges give one point. Each
// point lies midway between the surfaces, with its own depth; points further apart than `margin`
// are left out. Returns the count.
struct ContactPoint {
    Vec3 position;
    float depth = 0;
};
constexpr int kMaxContactPoints = 4;
int ContactPoints(const Shape& a, const Shape& b, const Contact& contact, float margin,
                  ContactPoint (&points)[kMaxContactPoints]);

}  // namespace engine::collision
