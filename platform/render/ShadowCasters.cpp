#include "platform/render/ShadowCasters.h"

#include <cstring>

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
    ++m_update;
    m_settled.clear();
    m_moving.clear();
    std::vector<uint32_t> settledKey, movingKey;
    AddBits(settledKey, lightViewProjection.m, sizeof lightViewProjection.m);
    movingKey = settledKey;
    for (const MeshDraw& d : casters) {
        State& state = m_states[d.source];
        bool same = state.seen + 1 == m_update && state.mesh == d.mesh->id &&
                    std::memcmp(state.world.m, d.world.m, sizeof d.world.m) == 0;
        state.stillFrames = same ? state.stillFrames + 1 : 0;
        state.mesh = d.mesh->id;
        state.world = d.world;
        state.seen = m_update;
        bool settled = state.stillFrames >= kSettleFrames;
        (settled ? m_settled : m_moving).push_back(&d);
        AddCaster(settled ? settledKey : movingKey, d, !settled);
    }
    std::erase_if(m_states, [this](const auto& entry) { return entry.second.seen != m_update; });
    m_settledChanged = Changed(m_settledKey, settledKey);
    m_movingChanged = Changed(m_movingKey, movingKey);
}

}  // namespace engine
