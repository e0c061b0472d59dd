#pragma once

#include <optional>

#include "platform/math/Math.h"
#include "platform/render/FrameList.h"

namespace engine {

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
