#pragma once

#include <optional>

#include "platform/math/Math.h"
#include "platform/render/FrameList.h"

namespace engine {

// Whether the mesh's bounding box may show through the view and projection: false only when
// all its corners lie beyond one side of the clip volume.
bool BoxMayShow(const MeshDraw& draw, const Mat4& viewProjection);

// The key light's view and projection for the shadow map, fitted around what the camera
// sees: across the light, the visible meshes within the view frustum (so casters parked
// far away do not spread the map's texels thin); along the light, deep enough to take in
// every caster in front of them. Nothing when no mesh is in view.
std::optional<Mat4> FitShadowMap(const FrameList& frame);

}  // namespace engine
