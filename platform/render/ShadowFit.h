#pragma once

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/math/Math.h"
#include "platform/render/FrameList.h"

namespace engine {

// An axis-aligned box; empty until a point is added.
struct BoundingBox {
    Vec3 lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::infinity()};
    Vec3 hi{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity()};

    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bool Empty() const { return lo.x > hi.x; }
    // Across the light only (x and y of light space), the other box grown by `margin`.
    bool OverlapsAcross(const BoundingBox& other, float margin = 0) const {
        return lo.x <= other.hi.x + margin && other.lo.x - margin <= hi.x &&
               lo.y <= other.hi.y + margin && other.lo.y - margin <= hi.y;
    }
};

// The box around the box's corners through `transform` (projected: w may differ from 1).
BoundingBox Through(const BoundingBox& box, const Mat4& transform);
// The box around the corners of the mesh's bounding box through `transform`.
BoundingBox BoundsOf(const MeshDraw& draw, const Mat4& transform);

// Whether the mesh's bounding box may show through the view and projection: false only when
// all its corners lie beyond one side of the clip volume.
bool BoxMayShow(const MeshDraw& draw, const Mat4& viewProjection);

// The box of the key light's space the shadow map covers: x and y across the light, z along
// it, in the light's view for its direction.
struct ShadowRegion {
    Vec3 direction;  // the way the light travels, unit length
    Vec3 lo, hi;

    // The key light's view and projection for the map.
    Mat4 Matrix() const;
    bool operator==(const ShadowRegion&) const = default;
};

// The region fitted around what the camera sees: across the light, the visible meshes within
// the view frustum (so casters parked far away do not spread the map's texels thin); along
// the light, deep enough to take in every caster in front of them. Nothing when no mesh is
// in view.
std::optional<ShadowRegion> FitShadowRegion(const FrameList& frame);

}  // namespace engine
