/*
 * Adds the camera, light, mesh renderer and particle effect components to the registry the caller
 * passes in, keeping no state of its own.
 */
#include "platform/render/RenderTypes.h"

#include "platform/assets/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Add<Camera>();
    registry.Add<Light>();
    registry.Add<MeshRenderer>();
    registry.Add<ParticleEffect>();
}

}  // namespace engine
