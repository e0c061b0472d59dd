/*
 * Fits the box of light space that the shadow map covers, and tests and measures mesh bounds for
 * it. FitShadowRegion bounds the visible meshes, trims that box to the view frustum, then extends
 * it back toward the light for the casters. Depth grows away from the eye in view space and along
 * the light's travel in light space, so a smaller light z is nearer the light.
 */
#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <limits>

#include "platform/render/Mesh.h"

namespace engine {
namespace {

// The view frustum, cut off at the farthest visible mesh, in light space.
BoundingBox FrustumBounds(const CameraView& camera, float farDepth, const Mat4& lightView) {
    const Mat4 toWorld = Inverse(camera.projection * camera.view);
    BoundingBox box;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            Vec3 nearPoint = toWorld.ProjectPoint({x, y, -1});
            Vec3 farPoint = toWorld.ProjectPoint({x, y, 1});
            float nearDepth = camera.view.TransformPoint(nearPoint).z;
            float fullDepth = camera.view.TransformPoint(farPoint).z;
            // How far along the frustum's edge the farthest mesh lies: with depths 0.5 near and
            // 100.5 far and a mesh ending at 20.5, t is 0.2. The clamp keeps the cut between the
            // two planes.
            float t = fullDepth > nearDepth
                          ? std::clamp((farDepth - nearDepth) / (fullDepth - nearDepth), 0.0f, 1.0f)
                          : 1.0f;
            box.Add(lightView.TransformPoint(nearPoint));
            box.Add(lightView.TransformPoint(nearPoint + (farPoint - nearPoint) * t));
        }
    return box;
}

Mat4 LightView(Vec3 direction) {
    // Placed at the origin whatever the camera does, so light space depends on the direction
    // alone.
    return Inverse(Mat4::Trs({0, 0, 0}, Quat::LookRotation(direction), {1, 1, 1}));
}

}  // namespace

BoundingBox Through(const BoundingBox& box, const Mat4& transform) {
    BoundingBox out;
    // Each bit of the number picks one axis's side: corner 5 is hi.x, lo.y, hi.z.
    for (int corner = 0; corner < 8; ++corner)
        out.Add(transform.ProjectPoint({corner & 1 ? box.hi.x : box.lo.x,
                                        corner & 2 ? box.hi.y : box.lo.y,
                                        corner & 4 ? box.hi.z : box.lo.z}));
    return out;
}

BoundingBox BoundsOf(const MeshDraw& draw, const Mat4& transform) {
    BoundingBox mesh;
    mesh.Add(draw.mesh->boundsMin);
    mesh.Add(draw.mesh->boundsMax);
    return Through(mesh, transform * draw.world);
}

bool BoxMayShow(const MeshDraw& draw, const Mat4& viewProjection) {
    const Mat4 toClip = viewProjection * draw.world;
    const Vec3 lo = draw.mesh->boundsMin, hi = draw.mesh->boundsMax;
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
        Vec4 c = toClip * Vec4{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                               corner & 4 ? hi.z : lo.z, 1};
        // Compared against w without dividing by it, so corners behind the eye are judged
        // correctly too.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // Four corners off the left and four off the right make no count of 8, so a box spanning the
    // view is kept.
    return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

Mat4 ShadowRegion::Matrix() const {
    return Mat4::Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * LightView(direction);
}

std::optional<ShadowRegion> FitShadowRegion(const FrameList& frame) {
    const Vec3 direction = Normalized(frame.light.keyDirection);
    const Mat4 lightView = LightView(direction);
    BoundingBox seen;
    float farDepth = -std::numeric_limits<float>::infinity();
    for (const auto* draws : {&frame.opaque, &frame.transparent})
        for (const MeshDraw& d : *draws) {
            BoundingBox box = BoundsOf(d, lightView);
            seen.Add(box.lo);
            seen.Add(box.hi);
            farDepth = std::max(farDepth, BoundsOf(d, frame.camera.view).hi.z);
        }
    if (seen.Empty()) return std::nullopt;
    BoundingBox frustum = FrustumBounds(frame.camera, farDepth, lightView);
    BoundingBox region = seen;
    // Without an overlap the intersection would turn inside out; the meshes' whole box is kept
    // instead.
    if (!frustum.Empty() && frustum.OverlapsAcross(seen)) {
        region.lo = {std::max(seen.lo.x, frustum.lo.x), std::max(seen.lo.y, frustum.lo.y),
                     std::max(seen.lo.z, frustum.lo.z)};
        region.hi = {std::min(seen.hi.x, frustum.hi.x), std::min(seen.hi.y, frustum.hi.y),
                     std::min(seen.hi.z, frustum.hi.z)};
        // The overlap was tested only across the light, so the depths may still miss each other;
        // the region then collapses to the meshes' far end.
        if (region.lo.z > region.hi.z) region.lo.z = region.hi.z = seen.hi.z;
    }
    // Casters between the light and the region shade it: the map reaches back to them.
    float nearest = region.lo.z;
    for (const MeshDraw& d : frame.shadowCasters) {
        BoundingBox box = BoundsOf(d, lightView);
        // A caster starting behind the region's far end cannot shade it.
        if (box.OverlapsAcross(region) && box.lo.z < region.hi.z)
            nearest = std::min(nearest, box.lo.z);
    }
    // A margin of a few texels keeps the filtered edge of the map off the region's border.
    const float across = std::max(region.hi.x - region.lo.x, region.hi.y - region.lo.y);
    // A region 20 by 10 gets 0.2 on each side. The floor of 0.01 keeps a flat one from having no
    // width, which the orthographic projection would divide by.
    const float margin = std::max(across * 0.01f, 0.01f);
    const float depthMargin = std::max((region.hi.z - nearest) * 0.01f, 0.01f);
    return ShadowRegion{direction,
                        {region.lo.x - margin, region.lo.y - margin, nearest - depthMargin},
                        {region.hi.x + margin, region.hi.y + margin, region.hi.z + depthMargin}};
}

}  // namespace engine
