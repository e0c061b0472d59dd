#include "platform/render/StillScene.h"

#include <algorithm>

#include "platform/render/BitKey.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

// Everything besides the meshes themselves that a still mesh's pixels depend on.
void AddView(std::vector<uint32_t>& key, const FrameList& f, const Mat4& lightViewProjection) {
    const int sizes[4] = {f.width, f.height, f.sceneWidth, f.sceneHeight};
    AddBits(key, sizes, sizeof sizes);
    AddBits(key, f.camera.view.m, sizeof f.camera.view.m);
    AddBits(key, f.camera.projection.m, sizeof f.camera.projection.m);
    AddBits(key, &f.camera.position, sizeof f.camera.position);
    AddBits(key, &f.camera.background, sizeof f.camera.background);
    const LightSetup& l = f.light;
    const float light[] = {l.keyDirection.x, l.keyDirection.y, l.keyDirection.z,
                           l.keyColor.r,     l.keyColor.g,     l.keyColor.b,
                           l.keyColor.a,     l.keyIntensity,   l.skyColor.r,
                           l.skyColor.g,     l.skyColor.b,     l.groundColor.r,
                           l.groundColor.g,  l.groundColor.b,  l.shadows ? 1.0f : 0.0f};
    AddBits(key, light, sizeof light);
    AddBits(key, lightViewProjection.m, sizeof lightViewProjection.m);
}

void AddDraw(std::vector<uint32_t>& key, const MeshDraw& d) {
    const uint64_t version = d.material->Version();
    AddBits(key, &d.source, sizeof d.source);
    AddBits(key, &d.mesh->id, sizeof d.mesh->id);
    AddBits(key, d.world.m, sizeof d.world.m);
    AddBits(key, &d.material, sizeof d.material);
    AddBits(key, &version, sizeof version);
    AddBits(key, &d.cut, sizeof d.cut);
}

// The world box's corners through the camera onto its picture; the whole picture when a
// corner is behind the camera.
void AddToPicture(const BoundingBox& box, const Mat4& viewProjection, Vec2& lo, Vec2& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        Vec4 clip = viewProjection * Vec4{corner & 1 ? box.hi.x : box.lo.x,
                                          corner & 2 ? box.hi.y : box.lo.y,
                                          corner & 4 ? box.hi.z : box.lo.z, 1};
        if (clip.w <= 1e-6f) {
            lo = {-1, -1};
            hi = {1, 1};
            return;
        }
        Vec2 at{clip.x / clip.w, clip.y / clip.w};
        lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
        hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
}

}  // namespace

void StillScene::Update(const FrameList& frame, const Mat4& lightViewProjection,
                        const std::vector<const MeshDraw*>& movingCasters,
                        const std::function<bool(const MeshDraw&)>& timeless) {
    ++m_update;
    m_still.clear();
    m_shade.clear();
    m_rest.clear();
    m_reach.clear();
    for (const MeshDraw* caster : movingCasters)
        m_reach.push_back(BoundsOf(*caster, lightViewProjection));
    const Mat4 fromLight = Inverse(lightViewProjection);
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    m_nextKey.clear();
    AddView(m_nextKey, frame, lightViewProjection);
    m_viewFrames = m_nextKey == m_viewKey ? m_viewFrames + 1 : 0;
    m_viewKey = m_nextKey;
    const bool steady = m_viewFrames >= kSteadyViewFrames;
    for (const MeshDraw& d : frame.opaque) {
        if (!Still(d, timeless) || !steady) {
            m_rest.push_back(&d);
            continue;
        }
        m_still.push_back(&d);
        const std::vector<uint32_t>& own = m_states[d.source].key;
        m_nextKey.insert(m_nextKey.end(), own.begin(), own.end());
        FindShade(d, lightViewProjection, fromLight, viewProjection);
    }
    std::erase_if(m_states, [this](const auto& entry) { return entry.second.seen != m_update; });
    m_changed = !m_still.empty() && m_nextKey != m_key;
    if (m_changed) m_key.swap(m_nextKey);
}

bool StillScene::Still(const MeshDraw& d, const std::function<bool(const MeshDraw&)>& timeless) {
    m_drawKey.clear();
    AddDraw(m_drawKey, d);
    State& state = m_states[d.source];
    bool same = state.seen + 1 == m_update && state.key == m_drawKey;
    state.stillFrames = same ? state.stillFrames + 1 : 0;
    state.key.swap(m_drawKey);
    state.seen = m_update;
    return state.stillFrames >= kStillFrames && timeless(d);
}

// A caster nearer the light than some of the mesh and overlapping it across the light may
// shade it (the map keeps the nearest depth, so one wholly beyond the mesh cannot), within
// the column its box casts along the light, cut to the mesh's box in the light's space and
// then in the world's.
void StillScene::FindShade(const MeshDraw& d, const Mat4& lightViewProjection,
                           const Mat4& fromLight, const Mat4& viewProjection) {
    if (m_reach.empty()) return;
    const BoundingBox box = BoundsOf(d, lightViewProjection);
    const BoundingBox world = BoundsOf(d, Mat4::Identity());
    const float m = m_shadowMargin;
    Vec2 lo{1, 1}, hi{-1, -1};
    for (const BoundingBox& caster : m_reach) {
        if (caster.lo.z >= box.hi.z || !box.OverlapsAcross(caster, m)) continue;
        BoundingBox column;
        column.Add({std::max(caster.lo.x - m, box.lo.x), std::max(caster.lo.y - m, box.lo.y),
                    std::max(caster.lo.z, box.lo.z)});
        column.Add(
            {std::min(caster.hi.x + m, box.hi.x), std::min(caster.hi.y + m, box.hi.y), box.hi.z});
        BoundingBox part = Through(column, fromLight);
        part.lo = {std::max(part.lo.x, world.lo.x), std::max(part.lo.y, world.lo.y),
                   std::max(part.lo.z, world.lo.z)};
        part.hi = {std::min(part.hi.x, world.hi.x), std::min(part.hi.y, world.hi.y),
                   std::min(part.hi.z, world.hi.z)};
        if (part.lo.x <= part.hi.x && part.lo.y <= part.hi.y && part.lo.z <= part.hi.z)
            AddToPicture(part, viewProjection, lo, hi);
    }
    lo = {std::max(lo.x, -1.0f), std::max(lo.y, -1.0f)};
    hi = {std::min(hi.x, 1.0f), std::min(hi.y, 1.0f)};
    if (lo.x < hi.x && lo.y < hi.y) m_shade.push_back({&d, lo, hi});
}

}  // namespace engine
