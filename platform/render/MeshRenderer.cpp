/*
 * Registers the renderer's authored fields, and creates its material copy and its mesh on first
 * use; later calls return what was stored.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/TypeInfo.h"
#include "platform/render/MeshCache.h"

namespace engine {

void MeshRenderer::Describe(TypeInfo& t) {
    t.Field("model", &MeshRenderer::model);
    t.Field("parts", &MeshRenderer::parts);
    t.Field("material", &MeshRenderer::material);
    t.Field("masker", &MeshRenderer::masker);
    t.Field("castShadows", &MeshRenderer::castShadows);
}

Material& MeshRenderer::GetMaterial() {
    // Copies the authored material, so a change through the returned reference leaves the asset
    // itself alone.
    if (!m_material) m_material = material ? *material : Material();
    return *m_material;
}

const Material& MeshRenderer::GetMaterial() const {
    return const_cast<MeshRenderer*>(this)->GetMaterial();
}

void MeshRenderer::SetMaterial(const Material& source) {
    m_material = source;
}

const Mesh& MeshRenderer::GetMesh() const {
    // A model takes precedence; the parts are used only without one.
    if (!m_mesh) m_mesh = model ? model->GetMesh() : MeshCache::Of(GetEngine()).Model(parts);
    return *m_mesh;
}

}  // namespace engine
