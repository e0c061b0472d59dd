/*
 * Checks the contact between two shapes directly, without engine, nodes or bodies. The helpers
 * fill in a Shape by hand, and Collide turns a pair of them into a normal and a depth, compared
 * first with worked values and then, for shapes with no clear direction between them, only for
 * being finite and of unit length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Shape.h"

using engine::Quat;
using engine::Vec3;
using namespace engine::collision;

namespace {

// `half` holds half extents along the turned axes. The kind is left at its default, which must
// therefore be the box.
Shape Box(Vec3 center, Vec3 half, Quat rotation = {}) {
    Shape s;
    s.center = center;
    s.half = half;
    s.axis[0] = rotation * Vec3{1, 0, 0};
    s.axis[1] = rotation * Vec3{0, 1, 0};
    s.axis[2] = rotation * Vec3{0, 0, 1};
    return s;
}

Shape Sphere(Vec3 center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

// `halfLength` is half the core segment without the caps. Shape keeps that segment along axis[0],
// so the inner turn brings x onto z and LookRotation then brings z onto `axis`.
Shape Capsule(Vec3 center, Vec3 axis, float halfLength, float radius) {
    Shape s = Box(center, {halfLength, 0, 0}, Quat::LookRotation(axis) * Quat::Euler(0, -90, 0));
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    return s;
}

// The normal points from b towards a, so swapping the shapes flips it. The depth is positive for
// an overlap and negative for a gap: a sphere of radius 1 at y 2.5 over a top face at y 1 gives
// -0.5.
struct Case {
    const char* name;
    Shape a;
    Shape b;
    Vec3 normal;
    float depth;
};

TEST(ShapeTest, ContactNormalsAndDepths) {
    // The edge case uses it: the centre is 0.5 * root2 = 0.707 from the edge at (1, 1), leaving a
    // depth of 0.293.
    const float root2 = std::sqrt(2.0f);
    const Shape ground = Box({0, 0, 0}, {1, 1, 1});
    const Case cases[] = {
        {"sphere above box", Sphere({0, 1.5f, 0}, 1), ground, {0, 1, 0}, 0.5f},
        {"sphere apart", Sphere({0, 2.5f, 0}, 1), ground, {0, 1, 0}, -0.5f},
        {"sphere by an edge",
         Sphere({1.5f, 1.5f, 0}, 1),
         ground,
         {1 / root2, 1 / root2, 0},
         1 - 0.5f * root2},
        {"sphere centre inside", Sphere({0.2f, 0.8f, 0}, 0.5f), ground, {0, 1, 0}, 0.7f},
        {"box on box", Box({0.3f, 1.4f, 0}, {0.5f, 0.5f, 0.5f}), ground, {0, 1, 0}, 0.1f},
        {"box below box", ground, Box({0.3f, 1.4f, 0}, {0.5f, 0.5f, 0.5f}), {0, -1, 0}, 0.1f},
        {"box edge down",
         Box({0, 1 + 0.5f * root2 - 0.1f, 0}, {0.5f, 0.5f, 0.5f}, Quat::Euler(0, 0, 45)),
         ground,
         {0, 1, 0},
         0.1f},
        {"lying capsule", Capsule({0, 1.2f, 0}, {1, 0, 0}, 0.5f, 0.5f), ground, {0, 1, 0}, 0.3f},
        {"standing capsule", Capsule({0, 2.3f, 0}, {0, 1, 0}, 1, 0.5f), ground, {0, 1, 0}, 0.2f},
        {"box under capsule",
         ground,
         Capsule({0, 1.2f, 0}, {0, 0, 1}, 0.5f, 0.5f),
         {0, -1, 0},
         0.3f},
        {"crossed capsules",
         Capsule({0, 0.5f, 0}, {1, 0, 0}, 1, 0.3f),
         Capsule({0, 0, 0}, {0, 0, 1}, 1, 0.3f),
         {0, 1, 0},
         0.1f},
        {"spheres", Sphere({3, 0, 0}, 1), Sphere({1, 0, 0}, 1.5f), {1, 0, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Contact contact = Collide(c.a, c.b);
        EXPECT_NEAR(contact.depth, c.depth, 1e-4f);
        EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(contact.normal.z, c.normal.z, 1e-4f);
    }
}

TEST(ShapeTest, CoincidingAndZeroSizeShapesGiveAFiniteSeparation) {
    const Shape cases[][2] = {
        {Sphere({0, 0, 0}, 1), Sphere({0, 0, 0}, 1)},
        {Sphere({0, 0, 0}, 0), Box({0, 0, 0}, {0, 0, 0})},
        {Box({0, 0, 0}, {0, 0, 0}), Box({0, 0, 0}, {0, 0, 0})},
        {Capsule({0, 0, 0}, {1, 0, 0}, 1, 0.2f), Capsule({0, 0, 0}, {1, 0, 0}, 1, 0.2f)},
        {Capsule({0, 0, 0}, {0, 1, 0}, 0, 0), Box({0, 0, 0}, {1, 1, 1})},
    };
    for (const auto& pair : cases) {
        Contact c = Collide(pair[0], pair[1]);
        EXPECT_TRUE(std::isfinite(c.depth));
        // Only the length is checked, as with coinciding centres no direction is preferred;
        // normalizing their zero difference would give NaN.
        EXPECT_NEAR(engine::Length(c.normal), 1, 1e-5f);
    }
}

}  // namespace
