/*
 * Finds the live cameras and converts between world space and pixels for them. Pixels map to -1..1
 * across the image, are stretched by the frustum's half extents at the wanted depth, then rotated
 * and moved by the node; WorldToScreenPoint runs the same steps backwards. The projection matrix
 * and these conversions share the sanitised field of view and the same pixel size, so picking
 * agrees with what is drawn.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace engine {

namespace {

constexpr float kMinFov = 0.01f;
constexpr float kMaxFov = 179.0f;
constexpr float kMinNear = 1e-4f;
constexpr float kMinDepth = 1e-6f;

// Unusable authored clip values are brought back into range instead of making NaNs.
float SafeFov(float fov) {
    // NaN would pass through the clamp, hence the finite test first: 200 gives 179, while NaN or
    // infinity gives 60.
    return std::isfinite(fov) ? std::clamp(fov, kMinFov, kMaxFov) : 60.0f;
}

float SafeNear(float nearClip) {
    return std::isfinite(nearClip) ? std::max(nearClip, kMinNear) : kMinNear;
}

}  // namespace

void Camera::Describe(TypeInfo& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Field("isMain", &Camera::isMain);
    t.Field("clearColor", &Camera::clearColor);
}

Camera* Camera::Main(Engine& engine) {
    for (Component* c : engine.LiveOrder())
        if (auto* camera = dynamic_cast<Camera*>(c); camera && camera->isMain) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::All(Engine& engine) {
    std::vector<Camera*> cameras;
    for (Component* c : engine.LiveOrder())
        if (auto* camera = dynamic_cast<Camera*>(c)) cameras.push_back(camera);
    return cameras;
}

Vec2 Camera::PixelSize() const {
    // A target without a positive width and height counts as unset, and the screen's size is used.
    if (targetTexture && targetTexture->width > 0 && targetTexture->height > 0)
        return {static_cast<float>(targetTexture->width),
                static_cast<float>(targetTexture->height)};
    return Screen::Of(GetEngine()).Size();
}

float Camera::Aspect() const {
    const Vec2 size = PixelSize();
    return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
    // Scale is fixed at 1 so that a scaled node does not distort the view; ViewToWorld and
    // WorldToView ignore it too.
    return Inverse(Mat4::Trs(GetNode().WorldPosition(), GetNode().WorldRotation(), {1, 1, 1}));
}

Mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = SafeNear(nearClip);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.2 gives a far plane
    // at 1.3.
    const float farPlane =
        std::isfinite(farClip) && farClip > nearPlane ? farClip : nearPlane + 1.0f;
    return Mat4::Perspective(SafeFov(fieldOfView), Aspect(), nearPlane, farPlane);
}

Vec2 Camera::TanHalfExtents() const {
    const float tanHalf = std::tan(SafeFov(fieldOfView) * kDegToRad * 0.5f);
    return {tanHalf * Aspect(), tanHalf};
}

Vec3 Camera::ViewToWorld(Vec3 view) const {
    return GetNode().WorldPosition() + GetNode().WorldRotation() * view;
}

Vec3 Camera::WorldToView(Vec3 world) const {
    return Inverse(GetNode().WorldRotation()) * (world - GetNode().WorldPosition());
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Vec2 size = PixelSize();
    const Vec2 ndc = screenPoint / size * 2.0f - Vec2{1, 1};
    const Vec2 tan = TanHalfExtents();
    // Left unnormalised with z = 1, so multiplying by the near distance lands exactly on the near
    // plane.
    const Vec3 atDepthOne{ndc.x * tan.x, ndc.y * tan.y, 1.0f};
    const Vec3 origin = ViewToWorld(atDepthOne * SafeNear(nearClip));
    const Vec3 direction = Normalized(GetNode().WorldRotation() * atDepthOne);
    return {origin, direction};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPointAndDepth) const {
    const Vec2 size = PixelSize();
    const Vec2 ndc = Vec2{screenPointAndDepth.x, screenPointAndDepth.y} / size * 2.0f - Vec2{1, 1};
    const Vec2 tan = TanHalfExtents();
    const float depth = screenPointAndDepth.z;
    return ViewToWorld({ndc.x * tan.x * depth, ndc.y * tan.y * depth, depth});
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
    const Vec3 view = WorldToView(worldPoint);
    // A point in the camera's own plane has no projection; nudge it so the result stays
    // finite (far off the screen) instead of dividing by zero.
    const float depth = std::fabs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
    const Vec2 tan = TanHalfExtents();
    const Vec2 ndc{view.x / (depth * tan.x), view.y / (depth * tan.y)};
    const Vec2 size = PixelSize();
    // The original view.z is returned, not the nudged depth. Behind the camera the negative
    // divisor mirrors x and y, so callers must check z before using them.
    return {(ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y, view.z};
}

}  // namespace engine
