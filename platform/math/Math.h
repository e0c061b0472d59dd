#pragma once

// Vectors, rotations, colours and 4x4 matrices of the engine.
//
// The world is left-handed: +X right, +Y up, +Z forward. Angles are in degrees. A Quat of
// any non-zero length stands for the rotation of its normalised self: rotating vectors,
// building matrices and reading Euler angles are scale-invariant. Only Dot and Angle work on
// the stored components as they are.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// t is clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// ---- Vec2 ----
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
inline Vec2 operator/(Vec2 a, Vec2 b) {
    return {a.x / b.x, a.y / b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline Vec2 operator*(float s, Vec2 a) {
    return a * s;
}
inline Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
inline Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
inline Vec2& operator+=(Vec2& a, Vec2 b) {
    return a = a + b;
}
inline Vec2& operator-=(Vec2& a, Vec2 b) {
    return a = a - b;
}
inline Vec2& operator*=(Vec2& a, float s) {
    return a = a * s;
}
inline Vec2& operator/=(Vec2& a, float s) {
    return a = a / s;
}
inline bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

// ---- Vec3 ----
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline Vec3 operator/(Vec3 a, Vec3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
inline Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
inline Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
inline Vec3& operator-=(Vec3& a, Vec3 b) {
    return a = a - b;
}
inline Vec3& operator*=(Vec3& a, float s) {
    return a = a * s;
}
inline Vec3& operator/=(Vec3& a, float s) {
    return a = a / s;
}
inline bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

// ---- Vec4 ----
inline Vec4 operator+(Vec4 a, Vec4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vec4 operator-(Vec4 a, Vec4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vec4 operator*(Vec4 a, Vec4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline Vec4 operator/(Vec4 a, Vec4 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
inline Vec4 operator*(Vec4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline Vec4 operator*(float s, Vec4 a) {
    return a * s;
}
inline Vec4 operator/(Vec4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
inline Vec4 operator-(Vec4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
inline Vec4& operator+=(Vec4& a, Vec4 b) {
    return a = a + b;
}
inline Vec4& operator-=(Vec4& a, Vec4 b) {
    return a = a - b;
}
inline Vec4& operator*=(Vec4& a, float s) {
    return a = a * s;
}
inline Vec4& operator/=(Vec4& a, float s) {
    return a = a / s;
}
inline bool operator==(Vec4 a, Vec4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(Vec4 a, Vec4 b) {
    return !(a == b);
}

// ---- vector helpers ----
inline float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Dot(Vec4 a, Vec4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}
inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}
inline float Length(Vec4 v) {
    return std::sqrt(Dot(v, v));
}
inline float Distance(Vec2 a, Vec2 b) {
    return Length(b - a);
}
inline float Distance(Vec3 a, Vec3 b) {
    return Length(b - a);
}
inline float Distance(Vec4 a, Vec4 b) {
    return Length(b - a);
}

// A zero vector (or one too short to measure) stays zero instead of turning into NaN.
namespace detail {
template <typename V>
inline V Normalized(V v) {
    const float len = Length(v);
    return len > 0 ? v / len : V{};
}
}  // namespace detail
inline Vec2 Normalized(Vec2 v) {
    return detail::Normalized(v);
}
inline Vec3 Normalized(Vec3 v) {
    return detail::Normalized(v);
}
inline Vec4 Normalized(Vec4 v) {
    return detail::Normalized(v);
}

// t is clamped to [0, 1].
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return a + (b - a) * Clamp01(t);
}

// Steps from current towards target by at most maxDelta, landing exactly on target.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float dist = Length(delta);
    if (dist <= maxDelta || dist == 0) {
        return target;
    }
    return current + delta * (maxDelta / dist);
}

// ---- colour ----
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Rgba FromVec4(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
};
inline bool operator==(Rgba a, Rgba b) {
    return a.ToVec4() == b.ToVec4();
}
inline bool operator!=(Rgba a, Rgba b) {
    return !(a == b);
}

// ---- rotation ----
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    // Turns by degrees about axis; a zero axis gives the identity.
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Ry * Rx * Rz: z degrees about the z axis first, then x about x, then y about y, each
    // about the fixed axes.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation taking local +Z to forward with local +Y as close to up as it can be.
    // A zero forward gives the identity; an up along forward is replaced by another axis.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
};

inline bool operator==(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(Quat a, Quat b) {
    return !(a == b);
}

inline float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Composition: (a * b) applies b first, then a.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v. Scaling by 2 / |q|^2 makes an unnormalised q rotate like its unit self.
inline Vec3 operator*(Quat q, Vec3 v) {
    const float n = Dot(q, q);
    const float s = n > 0 ? 2.0f / n : 0.0f;
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * s;
    return v + t * q.w + Cross(u, t);
}

// Conjugate over the squared norm; the zero quaternion gives the identity.
inline Quat Inverse(Quat q) {
    const float n = Dot(q, q);
    if (!(n > 0)) {
        return Quat{};
    }
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// The zero quaternion gives the identity.
inline Quat Normalized(Quat q) {
    const float len = std::sqrt(Dot(q, q));
    if (!(len > 0)) {
        return Quat{};
    }
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// Along the shorter arc; t is clamped to [0, 1]; the result is unit length.
Quat Slerp(Quat a, Quat b, float t);

// Euler angles in degrees, each in [0, 360), x in [0, 90] or [270, 360).
Vec3 EulerAngles(Quat q);

// 2 * acos(min(|p . q|, 1)) in degrees, on the stored components: an unnormalised p or q is
// measured as it is.
float Angle(Quat p, Quat q);

// Turns current about its own axes: current * Euler(eulerDegrees), normalised so that long
// runs of small turns do not drift and an unnormalised current turns like its unit self.
inline Quat RotateLocal(Quat current, Vec3 eulerDegrees) {
    return Normalized(current * Quat::Euler(eulerDegrees));
}

// ---- 4x4 matrix ----
// Column-major: m[column * 4 + row]; vectors are columns, so (a * b) applies b first.
struct Mat4 {
    float m[16] = {};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    static Mat4 Identity();
    // Scale first, then rotation, then translation.
    static Mat4 Trs(Vec3 t, Quat r, Vec3 s);
    // View space is left-handed and looks along +Z; clip space is OpenGL's, so a point at
    // depth near maps to NDC z -1 and at depth far to +1, with clip w = view z.
    static Mat4 Perspective(float fovYDegrees, float aspect, float near, float far);
    // Maps the box [left, right] x [bottom, top] x [near, far] of view space to NDC [-1, 1]^3,
    // view z near to NDC z -1.
    static Mat4 Orthographic(float left, float right, float bottom, float top, float near,
                             float far);

    // An affine transform of a point (w = 1, no divide).
    Vec3 TransformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // A direction through the upper 3x3 (rotation and scale, no translation).
    Vec3 TransformDirection(Vec3 d) const {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
    // A point through a projective transform, divided by w (a zero w leaves it undivided).
    Vec3 ProjectPoint(Vec3 p) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
bool operator==(const Mat4& a, const Mat4& b);
inline bool operator!=(const Mat4& a, const Mat4& b) {
    return !(a == b);
}

// The general inverse; a singular (or non-finite) matrix gives the all-zero matrix.
Mat4 Inverse(const Mat4& a);

}  // namespace engine
