/*
 * Checks how 4x4 matrices are stored, built, multiplied, inverted and applied to points. Expected
 * matrices are written row by row through FromRows and compared element by element with
 * ExpectMatNear, while transforms are checked by where they send sample points. Inverses are
 * tested against hand-worked values, against the identity and on singular input.
 */
#include <gtest/gtest.h>

#include "RotationTestUtil.h"
#include "platform/math/Random.h"

namespace engine {
namespace {

using test::ExpectNear;

// Lets a test write a matrix as it looks on paper; At(r, c) puts the value at m[c * 4 + r].
Mat4 FromRows(const float (&rows)[4][4]) {
    Mat4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = rows[r][c];
    }
    return m;
}

void ExpectMatNear(const Mat4& a, const Mat4& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

TEST(Mat4, StorageIsColumnMajor) {
    const Mat4 t = Mat4::Trs({1, 2, 3}, Quat{}, {1, 1, 1});
    // The translation is column 3, which starts at element 3 * 4 = 12.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.At(0, 3), 1.0f);
}

TEST(Mat4, TrsScalesThenRotatesThenTranslates) {
    const Mat4 m = Mat4::Trs({1, 2, 3}, Quat::AngleAxis(90, {0, 1, 0}), {2, 2, 2});
    // (1, 0, 0) scales to (2, 0, 0), turns to (0, 0, -2) and moves to (1, 2, 1). A direction skips
    // the last step but keeps the scale.
    ExpectNear(m.TransformPoint({1, 0, 0}), {1, 2, 1});
    ExpectNear(m.TransformDirection({1, 0, 0}), {0, 0, -2});
    // An unnormalised rotation builds the same matrix.
    const Quat r = Quat::AngleAxis(90, {0, 1, 0});
    ExpectMatNear(Mat4::Trs({1, 2, 3}, Quat{r.x * 3, r.y * 3, r.z * 3, r.w * 3}, {2, 2, 2}), m);
}

TEST(Mat4, ProductAppliesTheRightFactorFirst) {
    const Mat4 a = Mat4::Trs({1, 0, 0}, Quat::Euler(0, 90, 0), {1, 1, 1});
    const Mat4 b = Mat4::Trs({0, 0, 5}, Quat::Euler(30, 0, 0), {1, 2, 3});
    const Vec3 p{1, 2, 3};
    ExpectNear((a * b).TransformPoint(p), a.TransformPoint(b.TransformPoint(p)), 1e-4f);
    EXPECT_EQ(Mat4::Identity() * b, b);
}

TEST(Mat4, InverseMatchesHandComputedValues) {
    const Mat4 scaled = Mat4::Trs({1, 2, 3}, Quat{}, {2, 4, 8});
    // The scales invert to 1/2, 1/4 and 1/8, and the translation to -1/2, -2/4 and -3/8.
    ExpectMatNear(
        Inverse(scaled),
        FromRows(
            {{0.5f, 0, 0, -0.5f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.125f, -0.375f}, {0, 0, 0, 1}}));
    // Not affine: a shear in the top rows and a projective bottom row.
    const Mat4 general = FromRows({{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 3, 1}});
    ExpectMatNear(Inverse(general),
                  FromRows({{1, -2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -3, 1}}));
}

TEST(Mat4, InverseTimesMatrixIsIdentity) {
    Random random(5);
    for (int i = 0; i < 50; ++i) {
        Mat4 m;
        for (float& e : m.m)
            e = random.Range(-2.0f, 2.0f);
        // Random entries may come close to singular, which magnifies rounding, hence the wider
        // tolerance.
        ExpectMatNear(Inverse(m) * m, Mat4::Identity(), 1e-3f);
    }
    const Mat4 p = Mat4::Perspective(60, 16.0f / 9.0f, 0.1f, 100.0f);
    ExpectMatNear(Inverse(p) * p, Mat4::Identity(), 1e-4f);
}

TEST(Mat4, SingularMatrixInvertsToZeroInsteadOfNaN) {
    // A zero scale on x makes the determinant 0, and the result is the all-zero matrix.
    EXPECT_EQ(Inverse(Mat4::Trs({1, 2, 3}, Quat{}, {0, 1, 1})), Mat4{});
    EXPECT_EQ(Inverse(Mat4{}), Mat4{});
}

// fov 90 (so 1 / tan(45) = 1), aspect 2, near 1, far 3.
TEST(Mat4, PerspectiveMapsForwardDepthToOpenGLClipSpace) {
    const Mat4 p = Mat4::Perspective(90, 2, 1, 3);
    // The depth row is (3 + 1) / (3 - 1) = 2 and -2 * 3 * 1 / (3 - 1) = -3, and w takes z. At z =
    // 2 the depth is (2 * 2 - 3) / 2 = 0.5.
    ExpectMatNear(p, FromRows({{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, -3}, {0, 0, 1, 0}}));
    EXPECT_NEAR(p.ProjectPoint({0, 0, 1}).z, -1.0f, 1e-6f);
    EXPECT_NEAR(p.ProjectPoint({0, 0, 3}).z, 1.0f, 1e-6f);
    EXPECT_NEAR(p.ProjectPoint({0, 0, 2}).z, 0.5f, 1e-6f);
    ExpectNear(p.ProjectPoint({2, 1, 1}), {1, 1, -1});  // top-right corner of the near plane
    ExpectNear(p.ProjectPoint({-6, -3, 3}), {-1, -1, 1});
    const Vec4 behind = p * Vec4{0, 0, -1, 1};
    EXPECT_LT(behind.w, 0.0f);
}

TEST(Mat4, OrthographicMapsTheBoxToTheUnitCube) {
    const Mat4 o = Mat4::Orthographic(0, 800, 0, 600, -1, 1);
    ExpectNear(o.ProjectPoint({0, 0, -1}), {-1, -1, -1});
    ExpectNear(o.ProjectPoint({800, 600, 1}), {1, 1, 1});
    ExpectNear(o.ProjectPoint({400, 300, 0}), {0, 0, 0});
}

}  // namespace
}  // namespace engine
