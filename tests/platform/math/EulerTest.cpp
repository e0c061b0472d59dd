/*
 * Checks that Euler angles in degrees become quaternions and read back as one canonical triple.
 * Quat::Euler builds the rotation, EulerAngles reads it, and RotateLocal turns it in between.
 * Where one triple is expected the tests compare the angles; where several triples describe the
 * same rotation they compare the rotations through RotationGap. The last tests turn a start
 * quaternion that is not of unit length and measure the turn with Angle, whose result depends on
 * the stored norm.
 */
#include <gtest/gtest.h>

#include "RotationTestUtil.h"
#include "platform/math/Random.h"

namespace engine {
namespace {

using test::ExpectNear;
using test::RotationGap;

constexpr Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

TEST(Euler, IsZThenXThenYAboutFixedAxes) {
    const Quat e = Quat::Euler(30, 50, 70);
    // The right factor acts on a vector first, so reading the product from right to left gives z,
    // then x, then y.
    const Quat yxz = Quat::AngleAxis(50, kY) * Quat::AngleAxis(30, kX) * Quat::AngleAxis(70, kZ);
    EXPECT_LT(RotationGap(e, yxz), 1e-3);
    EXPECT_EQ(Quat::Euler(Vec3{30, 50, 70}), e);
}

TEST(Euler, DifferentAnglesOfTheSameRotation) {
    struct Case {
        Vec3 a, b;
    };
    for (const Case c : {
             // A rotation has a second triple (180 - x, y + 180, z + 180): 110, 90, 0 becomes 70,
             // 270, 180.
             Case{{70, 270, 180}, {110, 90, 0}},
             Case{{0, 0, 340}, {0, 0, -20}},
             Case{{180, 0, 0}, {0, 180, 180}},
             Case{{90, 60, 30}, {90, 30, 0}},    // x = 90: only y - z counts
             Case{{-90, 10, 20}, {270, 30, 0}},  // x = -90: only y + z counts
             Case{{0, 720, 0}, {0, 0, 0}},
         }) {
        EXPECT_LT(RotationGap(Quat::Euler(c.a), Quat::Euler(c.b)), 1e-3)
            << c.a.x << " " << c.a.y << " " << c.a.z;
    }
}

// Exact equality: guards such as "x >= 20" and "z <= 340" test these values directly.
TEST(Euler, ReadBackOfWholeDegreesIsExact) {
    struct Case {
        Vec3 built, read;
    };
    // The read form keeps x within 0..90 or from 270 up to 360 and wraps negatives by 360, so -20
    // reads as 340, while 110, 0, 0 switches to its twin 70, 180, 180. With x at 90 or 270, z
    // reads as 0 and y takes the combined turn.
    for (const Case c : {
             Case{{20, 90, 0}, {20, 90, 0}},
             Case{{0, 0, 20}, {0, 0, 20}},
             Case{{0, 0, 340}, {0, 0, 340}},
             Case{{0, 0, 250}, {0, 0, 250}},
             Case{{0, 0, 110}, {0, 0, 110}},
             Case{{110, 0, 0}, {70, 180, 180}},
             Case{{110, 90, 0}, {70, 270, 180}},
             Case{{70, 270, 180}, {70, 270, 180}},
             Case{{-20, -30, -40}, {340, 330, 320}},
             Case{{90, 30, 0}, {90, 30, 0}},
             Case{{90, 60, 30}, {90, 30, 0}},
             Case{{-90, 10, 20}, {270, 30, 0}},
             Case{{0, 360, 0}, {0, 0, 0}},
         }) {
        const Vec3 read = EulerAngles(Quat::Euler(c.built));
        EXPECT_EQ(read, c.read) << "built " << c.built.x << " " << c.built.y << " " << c.built.z
                                << ", read " << read.x << " " << read.y << " " << read.z;
    }
}

TEST(Euler, WholeDegreeGridReadsBackExactlyAwayFromGimbalLock) {
    // x stops at 80 on both sides because at 90 y and z merge into one turn and could not both be
    // read back. A negative x such as -80 is expected as 280.
    for (int x = -80; x <= 80; x += 5) {
        for (int y = 0; y < 360; y += 15) {
            for (int z = 0; z < 360; z += 15) {
                const Vec3 read = EulerAngles(Quat::Euler(float(x), float(y), float(z)));
                ASSERT_EQ(read, (Vec3{float(x < 0 ? x + 360 : x), float(y), float(z)}))
                    << x << " " << y << " " << z;
            }
        }
    }
}

TEST(Euler, ReadBackNeverReaches360) {
    // Floats just below 360 are about 3e-5 apart, so -1e-5f + 360 rounds to exactly 360.0f. A
    // plain wrap would therefore leave the half-open range.
    for (const float tiny : {-1e-6f, -1e-5f, -1e-4f, -2e-4f, -1e-3f}) {
        const Vec3 read = EulerAngles(Quat::Euler(tiny, tiny, tiny));
        for (const float a : {read.x, read.y, read.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f) << "from " << tiny;
        }
    }
}

TEST(Euler, ReadBackOfRandomRotationsIsInRangeAndRoundTrips) {
    Random random(2024);
    for (int i = 0; i < 5000; ++i) {
        Quat q{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
               random.Range(-1.0f, 1.0f)};
        if (i % 2 == 1) q = Normalized(q);  // half of them keep an arbitrary norm
        const Vec3 e = EulerAngles(q);
        for (const float a : {e.x, e.y, e.z}) {
            ASSERT_GE(a, 0.0f);
            ASSERT_LT(a, 360.0f);
        }
        ASSERT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e.x;
        // Compared as rotations, since q was not built from a triple. RotationGap divides out the
        // norms, so the unnormalised half is held to the same limit.
        ASSERT_LT(RotationGap(q, Quat::Euler(e)), 1e-3) << i;
    }
}

TEST(Euler, ReadBackNearGimbalLockRoundTrips) {
    Random random(99);
    for (int i = 0; i < 2000; ++i) {
        const float x = (i % 2 ? 90.0f : -90.0f) + random.Range(-0.01f, 0.01f);
        const Quat q = Quat::Euler(x, random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
        ASSERT_LT(RotationGap(q, Quat::Euler(EulerAngles(q))), 1e-3) << i;
    }
    // A product that lands on the lock carries float noise; it still reads as x 90, z 0.
    for (int y = 0; y < 360; y += 7) {
        for (int a = 1; a < 90; a += 11) {
            // The two x turns add up to 90, for example 12 + 78.
            const Quat q = RotateLocal(Quat::Euler(float(a), float(y), 0), {float(90 - a), 0, 0});
            const Vec3 read = EulerAngles(q);
            EXPECT_EQ(read.x, 90.0f);
            EXPECT_NEAR(read.y, float(y), 1e-3f) << y << " " << a;
            EXPECT_EQ(read.z, 0.0f) << y << " " << a;
        }
    }
    // Exactly at the lock the whole turn goes to y.
    const Vec3 locked = EulerAngles(Quat::Euler(90, 45, 10));
    EXPECT_FLOAT_EQ(locked.x, 90.0f);
    // y 45 and z 10 fold into 45 - 10 = 35.
    EXPECT_NEAR(locked.y, 35.0f, 1e-4f);
    EXPECT_FLOAT_EQ(locked.z, 0.0f);
}

struct TurnCase {
    Vec3 start, turn, read;
};

// The pouring rotations: each start turned about one local axis.
TEST(Euler, RotateLocalTurnsAboutTheNodesOwnAxes) {
    for (const TurnCase c : {
             // 20 + 90 = 110 passes the pole, so x reads 180 - 110 = 70, y reads 90 + 180 = 270
             // and z reads 180.
             TurnCase{{20, 90, 0}, {90, 0, 0}, {70, 270, 180}},
             TurnCase{{0, 0, 20}, {0, 0, 90}, {0, 0, 110}},
             TurnCase{{0, 0, 340}, {0, 0, -90}, {0, 0, 250}},
             TurnCase{{0, 90, 0}, {10, 0, 0}, {10, 90, 0}},
         }) {
        const Quat turned = RotateLocal(Quat::Euler(c.start), c.turn);
        EXPECT_EQ(EulerAngles(turned), c.read);
        EXPECT_NEAR(Dot(turned, turned), 1.0f, 1e-6f);
    }
    const Quat q = Quat::Euler(10, 20, 30);
    const Vec3 v{1, 2, 3};
    // The local turn reaches the vector before q does, so it belongs on the right of the product.
    ExpectNear(RotateLocal(q, {0, 40, 0}) * v, q * (Quat::Euler(0, 40, 0) * v), 1e-4f);
}

// The one-shot bottle starts at an unnormalised tilt and pours once the angle from that
// start reaches 87 degrees.
class OneShotTilt : public ::testing::Test {
protected:
    // The length is sqrt(1.04), about 1.0198. Normalising it would change what Angle returns and
    // shift the turn at which the threshold is met.
    const Quat start{0.2f, 0, 0, 1};
    static constexpr float kThreshold = 87.0f;
    static constexpr float kStartTilt = 22.619865f;  // 2 * atan(0.2)
};

TEST_F(OneShotTilt, StartPassesTheGuardAndTurningBackFailsIt) {
    EXPECT_NEAR(EulerAngles(start).x, kStartTilt, 1e-4f);
    EXPECT_GE(EulerAngles(start).x, 20.0f);
    // 22.62 - 2.7 = 19.92 fails the guard of 20, while 22.62 - 2.5 = 20.12 still passes.
    EXPECT_LT(EulerAngles(RotateLocal(start, {-2.7f, 0, 0})).x, 20.0f);
    EXPECT_GE(EulerAngles(RotateLocal(start, {-2.5f, 0, 0})).x, 20.0f);
}

TEST_F(OneShotTilt, TurnAboutXReachesTheThresholdAtATiltOfAbout111Point9) {
    Quat bottle = start;
    float turned = 0;
    const float step = 0.05f;
    // The turned bottle has unit length, so its dot with start is 1.0198 * cos(turned / 2). Angle
    // reaches 87 when that falls to cos(43.5) = 0.7254, at a turn of about 89.32.
    while (Angle(start, bottle) < kThreshold) {
        // Ends the test if the threshold is not met, instead of looping forever.
        ASSERT_LT(turned, 180.0f);
        bottle = RotateLocal(bottle, {step, 0, 0});
        turned += step;
    }
    // The tolerance leaves room for overshooting by one step of 0.05.
    EXPECT_NEAR(turned, 89.32f, 0.06f);
    EXPECT_NEAR(kStartTilt + turned, 111.94f, 0.06f);
    // Past 90 the tilt reads back as x = 180 - tilt with y and z flipped.
    const Vec3 read = EulerAngles(bottle);
    EXPECT_NEAR(read.x, 180.0f - (kStartTilt + turned), 1e-2f);
    EXPECT_FLOAT_EQ(read.y, 180.0f);
    EXPECT_FLOAT_EQ(read.z, 180.0f);
}

TEST_F(OneShotTilt, AngleIsMeasuredOnTheUnnormalisedStart) {
    const Quat before = RotateLocal(start, {89.2f, 0, 0});
    const Quat after = RotateLocal(start, {89.5f, 0, 0});
    EXPECT_LT(Angle(start, before), kThreshold);
    EXPECT_GE(Angle(start, after), kThreshold);
    // Measured from the unit start, a turn of 87.5 would already reach it.
    const Quat early = RotateLocal(start, {87.5f, 0, 0});
    // The unit start measures the full 87.5; the stored start gives 2 * acos(1.0198 * cos(43.75)),
    // about 85.1.
    EXPECT_GE(Angle(Normalized(start), early), kThreshold);
    EXPECT_LT(Angle(start, early), kThreshold);
}

}  // namespace
}  // namespace engine
