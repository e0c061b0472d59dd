/*
 * Checks quaternion rotation: its handedness, product order, inverse, interpolation, look
 * direction and angle. Rotations are compared by RotationGap, which ignores sign and length, or by
 * the vectors they produce. Length is checked separately where it matters, and degenerate input
 * such as a zero axis or zero quaternion must give the identity.
 */
#include <gtest/gtest.h>

#include "RotationTestUtil.h"
#include "platform/math/Random.h"

namespace engine {
namespace {

using test::ExpectNear;
using test::RotationGap;

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

Quat RandomRotation(Random& random) {
    return Normalized(Quat{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                           random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)});
}

Vec3 RandomVector(Random& random) {
    return {random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f), random.Range(-5.0f, 5.0f)};
}

// Left-handed: +90 about up turns forward to the right, +90 about right tips forward down.
TEST(Quat, AngleAxisTurnsTheWayOfALeftHandedWorld) {
    ExpectNear(Quat::AngleAxis(90, kY) * kZ, kX);
    ExpectNear(Quat::AngleAxis(90, kX) * kZ, -kY);
    ExpectNear(Quat::AngleAxis(90, kZ) * kX, kY);
    ExpectNear(Quat::AngleAxis(90, Vec3{0, 5, 0}) * kZ, kX);
    // A zero axis cannot be normalised, so the angle is ignored.
    EXPECT_EQ(Quat::AngleAxis(45, Vec3{}), Quat{});
}

TEST(Quat, ProductAppliesTheRightFactorFirst) {
    Random random(7);
    for (int i = 0; i < 100; ++i) {
        const Quat a = RandomRotation(random), b = RandomRotation(random);
        const Vec3 v = RandomVector(random);
        ExpectNear((a * b) * v, a * (b * v), 1e-4f);
    }
}

TEST(Quat, UnnormalisedQuatRotatesLikeItsUnitSelf) {
    const Quat q{0.2f, 0, 0, 1};
    const Vec3 v{1, 2, 3};
    ExpectNear(q * v, Normalized(q) * v);
    EXPECT_NEAR(Length(q * v), Length(v), 1e-5f);
}

TEST(Quat, InverseUndoesEvenUnnormalisedRotations) {
    for (const Quat q : {Quat::Euler(10, 20, 30), Quat{0.2f, 0, 0, 1}, Quat{0, 2, 0, 2}}) {
        EXPECT_LT(RotationGap(Inverse(q) * q, Quat{}), 1e-3);
        const Quat unit = Inverse(q) * q;
        // RotationGap divides out the norms, so it would not notice an inverse of the wrong
        // length; this does.
        EXPECT_NEAR(Dot(unit, unit), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Inverse(Quat{0, 0, 0, 0}), Quat{});
    EXPECT_EQ(Normalized(Quat{0, 0, 0, 0}), Quat{});
}

TEST(Quat, SlerpTakesTheShorterArcAndClamps) {
    const Quat a{}, b = Quat::AngleAxis(90, kY);
    EXPECT_LT(RotationGap(Slerp(a, b, 0.5f), Quat::AngleAxis(45, kY)), 1e-3);
    // Negating the four components gives the same rotation but a negative dot with a. Without a
    // sign flip the blend would take the 270 degree way round; with it, a quarter of 90 is 22.5.
    const Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_LT(RotationGap(Slerp(a, negB, 0.25f), Quat::AngleAxis(22.5f, kY)), 1e-3);
    EXPECT_LT(RotationGap(Slerp(a, b, 3.0f), b), 1e-3);
    EXPECT_LT(RotationGap(Slerp(a, b, -1.0f), a), 1e-3);
    // Equal ends have an arc of 0, where dividing by its sine would give NaN.
    EXPECT_LT(RotationGap(Slerp(b, b, 0.5f), b), 1e-3);
}

TEST(Quat, LookRotationPointsLocalForwardAlongTheDirection) {
    struct Case {
        Vec3 forward, up;
    };
    // Forward along kY or -kY is parallel to up, so up gives no sideways axis. The result must
    // still be a proper rotation, with its local up at right angles to the given one.
    for (const Case c : {Case{kZ, kY}, Case{kX, kY}, Case{{1, 1, 1}, kY}, Case{{0, 0, -2}, kY},
                         Case{kY, kY}, Case{-kY, kY}, Case{kX, {0, 0, 1}}}) {
        const Quat q = Quat::LookRotation(c.forward, c.up);
        ExpectNear(q * kZ, Normalized(c.forward));
        const Vec3 up = q * kY;
        EXPECT_NEAR(Dot(up, q * kZ), 0.0f, 1e-5f);
        EXPECT_GE(Dot(up, c.up), -1e-5f) << "local up should lean towards the given up";
    }
    EXPECT_LT(RotationGap(Quat::LookRotation(kX), Quat::AngleAxis(90, kY)), 1e-3);
    EXPECT_LT(RotationGap(Quat::LookRotation(kZ), Quat{}), 1e-3);
    EXPECT_EQ(Quat::LookRotation(Vec3{}), Quat{});
}

TEST(Quat, AngleIsTwiceTheArcOfTheStoredDot) {
    const Quat q = Quat::AngleAxis(60, Vec3{1, 2, 3});
    // Float norms a hair below 1 leave a few hundredths of a degree between equal rotations.
    EXPECT_NEAR(Angle(Quat{}, q), 60.0f, 0.05f);
    EXPECT_NEAR(Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 0.05f);
    // Not normalised: a dot above 1 is clamped, and a scaled copy of the same rotation
    // measures as far apart as its norm makes it.
    EXPECT_FLOAT_EQ(Angle(Quat{0.2f, 0, 0, 1}, Quat{0.2f, 0, 0, 1}), 0.0f);
    // The dot is 0.5, and 2 * acos(0.5) = 120 although both describe the identity.
    EXPECT_NEAR(Angle(Quat{}, Quat{0, 0, 0, 0.5f}), 120.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
