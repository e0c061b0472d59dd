/*
 * Splits a frame's casters by how long each has kept its mesh and world matrix, then compares a
 * key of raw bits for each group with the last frame's to tell what must be drawn again. The lists
 * point into the vector given to Update and are valid only as long as it is unchanged.
 */
#include "platform/render/ShadowCasters.h"

#include "platform/render/BitKey.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

void AddCaster(std::vector<uint32_t>& key, const MeshDraw& d, bool withWorld) {
    AddBits(key, &d.source, sizeof d.source);
    AddBits(key, &d.mesh->id, sizeof d.mesh->id);
    if (withWorld) AddBits(key, d.world.m, sizeof d.world.m);
}

// Replaces key with next; true when they differ.
bool Changed(std::vector<uint32_t>& key, std::vector<uint32_t>& next) {
    if (next == key) return false;
    key.swap(next);
    return true;
}

}  // namespace

void ShadowCasters::Update(const std::vector<MeshDraw>& casters, const Mat4& lightViewProjection) {
    m_stillFrames.NextFrame();
    m_settled.clear();
    m_moving.clear();
    std::vector<uint32_t> settledKey, movingKey, drawKey;
    // Both keys begin with the light's matrix, so a change of light marks both groups changed.
    AddBits(settledKey, lightViewProjection.m, sizeof lightViewProjection.m);
    movingKey = settledKey;
    for (const MeshDraw& d : casters) {
        drawKey.clear();
        AddBits(drawKey, &d.mesh->id, sizeof d.mesh->id);
        AddBits(drawKey, d.world.m, sizeof d.world.m);
        bool settled = m_stillFrames.Count(d.source, drawKey) >= kSettleFrames;
        (settled ? m_settled : m_moving).push_back(&d);
        // A settled caster's matrix is left out: drawKey already watches it.
        AddCaster(settled ? settledKey : movingKey, d, !settled);
    }
    m_settledChanged = Changed(m_settledKey, settledKey);
    m_movingChanged = Changed(m_movingKey, movingKey);
}

}  // namespace engine
