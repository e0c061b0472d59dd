#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/math/Ray.h"

namespace engine {

class Engine;
class TypeInfo;

// An off-screen image a camera can draw into; the renderer owns what `native` points to.
struct RenderTarget {
    int width = 0;
    int height = 0;
    void* native = nullptr;
};

// A perspective camera looking along its node's local +Z, +Y up (left-handed world).
// Screen points are in pixels from the bottom-left corner of the screen, or of the target
// image while one is set. Depths are distances along the viewing axis.
class Camera : public Component {
public:
    static void Describe(TypeInfo& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool isMain = false;
    Rgba clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    RenderTarget* targetTexture = nullptr;  // not authored; set by the code that captures

    // The live camera flagged main (the first in tree order), or nullptr.
    static Camera* Main(Engine& engine);
    // Every live camera in tree order.
    static std::vector<Camera*> All(Engine& engine);

    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // From the near plane through the screen point; the direction is unit length.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // (x, y) in pixels and z the depth in front of the camera -> world point.
    Vec3 ScreenToWorldPoint(Vec3 screenPointAndDepth) const;
    // World point -> (x, y) in pixels and z its depth; z < 0 lies behind the camera.
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;

private:
    // Half-extents of the view frustum at depth 1, from the sanitised field of view.
    Vec2 TanHalfExtents() const;
    Vec3 ViewToWorld(Vec3 view) const;
    Vec3 WorldToView(Vec3 world) const;
};

}  // namespace engine
