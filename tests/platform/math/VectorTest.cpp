/*
 * Checks the arithmetic of the vector and colour types, along with the scalar Lerp and Clamp01.
 * Many expectations use exact equality because their inputs and results are small values that
 * floats hold exactly; the rest allow for rounding. Zero lengths, parameters outside 0..1 and
 * steps past the target are covered as edge cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "platform/math/Math.h"

namespace engine {
namespace {

// Trivially copyable types may be copied as raw bytes, so adding a custom copy constructor or
// destructor to one of them stops the build here.
static_assert(std::is_trivially_copyable_v<Vec2> && std::is_trivially_copyable_v<Vec3> &&
              std::is_trivially_copyable_v<Vec4> && std::is_trivially_copyable_v<Quat> &&
              std::is_trivially_copyable_v<Rgba> && std::is_trivially_copyable_v<Mat4>);

TEST(Vector, DefaultsAreZeroAndQuatIsIdentity) {
    EXPECT_EQ(Vec3{}, (Vec3{0, 0, 0}));
    EXPECT_EQ(Vec4{}, (Vec4{0, 0, 0, 0}));
    EXPECT_EQ(Quat{}, (Quat{0, 0, 0, 1}));
}

TEST(Vector, NormalizedKeepsZeroAndTinyVectorsFreeOfNaN) {
    EXPECT_EQ(Normalized(Vec2{}), Vec2{});
    EXPECT_EQ(Normalized(Vec3{}), Vec3{});
    EXPECT_EQ(Normalized(Vec4{}), Vec4{});
    // 1e-30 squared underflows to 0 in float, so the computed length may be 0 for a vector that is
    // not zero.
    const Vec3 tiny = Normalized(Vec3{1e-30f, 0, 0});
    EXPECT_FALSE(std::isnan(tiny.x));
    const Vec3 n = Normalized(Vec3{3, 4, 0});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(Length(Normalized(Vec4{1, 2, 3, 4})), 1.0f);
}

TEST(Vector, CrossFollowsTheAxisCycle) {
    EXPECT_EQ(Cross(Vec3{1, 0, 0}, Vec3{0, 1, 0}), (Vec3{0, 0, 1}));
    EXPECT_EQ(Cross(Vec3{0, 1, 0}, Vec3{0, 0, 1}), (Vec3{1, 0, 0}));
    EXPECT_EQ(Cross(Vec3{0, 0, 1}, Vec3{1, 0, 0}), (Vec3{0, 1, 0}));
}

TEST(Vector, ComponentWiseAndScalarOperators) {
    EXPECT_EQ((Vec3{1, 2, 3} * Vec3{2, 3, 4}), (Vec3{2, 6, 12}));
    EXPECT_EQ((Vec3{2, 6, 12} / Vec3{2, 3, 4}), (Vec3{1, 2, 3}));
    EXPECT_EQ((2.0f * Vec2{1, -2}), (Vec2{2, -4}));
    EXPECT_EQ(-(Vec4{1, -2, 3, -4}), (Vec4{-1, 2, -3, 4}));
    EXPECT_NE((Vec3{1, 2, 3}), (Vec3{1, 2, 4}));
}

TEST(Vector, LerpClampsItsParameter) {
    const Vec3 a{0, 0, 0}, b{10, 20, 30};
    EXPECT_EQ(Lerp(a, b, 0.5f), (Vec3{5, 10, 15}));
    EXPECT_EQ(Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Lerp(a, b, 2.0f), b);
    EXPECT_FLOAT_EQ(Lerp(1.0f, 3.0f, 0.25f), 1.5f);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.0f);
}

TEST(Vector, MoveTowardsStepsAndLandsExactlyOnTarget) {
    const Vec3 target{3, 4, 0};
    // The target is 5 away, so a step of 1 gives (3/5, 4/5, 0).
    const Vec3 step = MoveTowards(Vec3{}, target, 1.0f);
    EXPECT_FLOAT_EQ(step.x, 0.6f);
    EXPECT_FLOAT_EQ(step.y, 0.8f);
    // About 4 remain and the step is 10, so the target itself is returned, without rounding or
    // overshoot.
    EXPECT_EQ(MoveTowards(step, target, 10.0f), target);
    // No distance is left here, and dividing by it would give NaN.
    EXPECT_EQ(MoveTowards(target, target, 0.0f), target);
    EXPECT_FLOAT_EQ(Distance(Vec3{}, target), 5.0f);
}

TEST(Vector, RgbaMixesAsVec4) {
    const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
    // Alpha is averaged like the colours: (1 + 0.5) / 2 = 0.75.
    const Rgba mix = Rgba::FromVec4((red.ToVec4() + blue.ToVec4()) / 2.0f);
    EXPECT_EQ(mix, (Rgba{0.5f, 0, 0.5f, 0.75f}));
    EXPECT_EQ(Rgba::FromVec4(mix.ToVec4()), mix);
}

}  // namespace
}  // namespace engine
