#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace engine::test {

// The angle in degrees between the rotations of p and q, normalised and in double, so that
// float noise in the norms does not hide a real difference.
inline double RotationGap(Quat p, Quat q) {
    auto dot = [](Quat a, Quat b) {
        return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    };
    const double d = dot(p, q);
    const double np = std::sqrt(dot(p, p));
    const double nq = std::sqrt(dot(q, q));
    return 2.0 * std::acos(std::min(std::abs(d) / (np * nq), 1.0)) * 180.0 / 3.14159265358979323846;
}

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test
