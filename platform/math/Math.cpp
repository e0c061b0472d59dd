#include "platform/math/Math.h"

namespace engine {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDegToRadD = kPiD / 180.0;
constexpr double kRadToDegD = 180.0 / kPiD;

// Float storage limits a read-back to about 1e-5 degree; anything within this of a whole
// degree is that degree (see EulerAngles).
constexpr double kWholeDegreeSnap = 1e-4;

// Below this cos(x) (relative to |q|^2) the rotation is treated as x = +-90 exactly: float
// storage leaves cos(x) near 1e-7 for a true +-90, where z could come out as anything.
constexpr double kGimbalCos = 1e-6;

struct QuatD {
    double x, y, z, w;
};

QuatD Multiply(QuatD a, QuatD b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Degrees from atan2 in [-180, 180] to [0, 360), snapped to a whole degree when within the
// float noise of one; never 360.
float WrapDegrees(double degrees) {
    const double whole = std::round(degrees);
    if (std::abs(degrees - whole) < kWholeDegreeSnap) {
        degrees = whole;
    }
    if (degrees < 0) {
        degrees += 360.0;
    }
    const float result = static_cast<float>(degrees);
    return (result >= 360.0f || result == 0.0f) ? 0.0f : result;
}

// The quaternion of an orthonormal basis (columns r, u, f).
Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float trace = r.x + u.y + f.z;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = Normalized(axis);
    if (n == Vec3{}) {
        return Quat{};
    }
    const double half = degrees * kDegToRadD * 0.5;
    const float s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

// Built in double and rounded once, so a stored Euler rotation is as close to exact as a
// float can be; EulerAngles relies on that to read whole degrees back exactly.
Quat Quat::Euler(float x, float y, float z) {
    const double hx = x * kDegToRadD * 0.5;
    const double hy = y * kDegToRadD * 0.5;
    const double hz = z * kDegToRadD * 0.5;
    const QuatD qx{std::sin(hx), 0, 0, std::cos(hx)};
    const QuatD qy{0, std::sin(hy), 0, std::cos(hy)};
    const QuatD qz{0, 0, std::sin(hz), std::cos(hz)};
    const QuatD q = Multiply(Multiply(qy, qx), qz);
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = Normalized(forward);
    if (f == Vec3{}) {
        return Quat{};
    }
    Vec3 r = Cross(up, f);
    if (Dot(r, r) < 1e-12f) {
        r = Cross(Vec3{0, 1, 0}, f);
    }
    if (Dot(r, r) < 1e-12f) {
        r = Vec3{1, 0, 0};
    }
    r = Normalized(r);
    return Normalized(FromBasis(r, Cross(f, r), f));
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    a = Normalized(a);
    b = Normalized(b);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly the same rotation: the normalised straight line is exact enough.
        return Normalized(Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                               a.w + (b.w - a.w) * t});
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalized(
        Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// Read from the rotation matrix of Ry * Rx * Rz, whose middle row is
// (cos x sin z, cos x cos z, -sin x), third column (sin y cos x, ., cos y cos x).
//
// Exactness: callers test guards such as "x >= 20" on a node sitting at Euler (20, 90, 0).
// The stored floats put such a read-back within about 1e-5 degree of the true angle, on
// either side. Working in double on the stored components keeps the read-back itself
// exact, and a result within 1e-4 degree of a whole degree is snapped to it, so whole-degree
// rotations read back as the very numbers they were built from. Elsewhere the angles are
// left untouched. At gimbal lock (x = +-90) z reads 0 and y carries the whole turn.
Vec3 EulerAngles(Quat q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double n = x * x + y * y + z * z + w * w;
    if (!(n > 0)) {
        return {};
    }
    // Matrix entries scaled by n; every atan2 below is scale-invariant.
    const double m10 = 2 * (x * y + w * z);
    const double m11 = n - 2 * (x * x + z * z);
    const double m12 = 2 * (y * z - w * x);
    const double cosX = std::hypot(m10, m11);
    const double ax = std::atan2(-m12, cosX);
    double ay = 0;
    double az = 0;
    if (cosX > kGimbalCos * n) {
        ay = std::atan2(2 * (x * z + w * y), n - 2 * (x * x + y * y));
        az = std::atan2(m10, m11);
    } else {
        ay = std::atan2(-2 * (x * z - w * y), n - 2 * (y * y + z * z));
    }
    return {WrapDegrees(ax * kRadToDegD), WrapDegrees(ay * kRadToDegD),
            WrapDegrees(az * kRadToDegD)};
}

float Angle(Quat p, Quat q) {
    const double d = static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y +
                     static_cast<double>(p.z) * q.z + static_cast<double>(p.w) * q.w;
    return static_cast<float>(2.0 * std::acos(std::min(std::abs(d), 1.0)) * kRadToDegD);
}

Mat4 Mat4::Identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Mat4 Mat4::Trs(Vec3 t, Quat q, Vec3 s) {
    const float n = Dot(q, q);
    const float k = n > 0 ? 2.0f / n : 0.0f;
    const float xx = q.x * q.x * k, yy = q.y * q.y * k, zz = q.z * q.z * k;
    const float xy = q.x * q.y * k, xz = q.x * q.z * k, yz = q.y * q.z * k;
    const float wx = q.w * q.x * k, wy = q.w * q.y * k, wz = q.w * q.z * k;
    Mat4 r;
    r.m[0] = (1 - yy - zz) * s.x;
    r.m[1] = (xy + wz) * s.x;
    r.m[2] = (xz - wy) * s.x;
    r.m[4] = (xy - wz) * s.y;
    r.m[5] = (1 - xx - zz) * s.y;
    r.m[6] = (yz + wx) * s.y;
    r.m[8] = (xz + wy) * s.z;
    r.m[9] = (yz - wx) * s.z;
    r.m[10] = (1 - xx - yy) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (far + near) / (far - near);
    r.At(2, 3) = -2.0f * far * near / (far - near);
    r.At(3, 2) = 1;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    Mat4 r;
    r.At(0, 0) = 2.0f / (right - left);
    r.At(1, 1) = 2.0f / (top - bottom);
    r.At(2, 2) = 2.0f / (far - near);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(far + near) / (far - near);
    r.At(3, 3) = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.At(row, c) = a.At(row, 0) * b.At(0, c) + a.At(row, 1) * b.At(1, c) +
                           a.At(row, 2) * b.At(2, c) + a.At(row, 3) * b.At(3, c);
        }
    }
    return r;
}

Vec4 operator*(const Mat4& a, Vec4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

bool operator==(const Mat4& a, const Mat4& b) {
    return std::equal(a.m, a.m + 16, b.m);
}

Vec3 Mat4::ProjectPoint(Vec3 p) const {
    const Vec4 c = *this * Vec4{p.x, p.y, p.z, 1};
    if (c.w == 0) {
        return {c.x, c.y, c.z};
    }
    return {c.x / c.w, c.y / c.w, c.z / c.w};
}

// Cofactors from the 2x2 minors of the top and bottom row pairs, in double.
Mat4 Inverse(const Mat4& m) {
    auto a = [&m](int row, int col) { return static_cast<double>(m.At(row, col)); };
    const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (det == 0 || !std::isfinite(det)) {
        return Mat4{};
    }
    const double k = 1.0 / det;
    const double r[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0}};
    Mat4 out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            out.At(row, col) = static_cast<float>(r[row][col] * k);
        }
    }
    return out;
}

}  // namespace engine
