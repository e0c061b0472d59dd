#include "platform/render/StillScene.h"

#include <algorithm>
#include <cmath>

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

using Polygon = std::vector<Vec3>;

// The faces of the box, each a loop of corners (bit 0: x, 1: y, 2: z of the high side).
std::vector<Polygon> Faces(const BoundingBox& box, const Mat4& transform) {
    Vec3 corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] =
            transform.ProjectPoint({c & 1 ? box.hi.x : box.lo.x, c & 2 ? box.hi.y : box.lo.y,
                                    c & 4 ? box.hi.z : box.lo.z});
    static constexpr int kLoops[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    std::vector<Polygon> faces;
    for (const auto& loop : kLoops)
        faces.push_back({corners[loop[0]], corners[loop[1]], corners[loop[2]], corners[loop[3]]});
    return faces;
}

// Cuts the convex solid to where Dot(normal, p) <= offset, closing it with the cut's face.
void Clip(std::vector<Polygon>& faces, Vec3 normal, float offset) {
    std::vector<Polygon> kept;
    Polygon cut;
    for (const Polygon& face : faces) {
        Polygon part;
        for (size_t i = 0; i < face.size(); ++i) {
            const Vec3 a = face[i], b = face[(i + 1) % face.size()];
            const float da = Dot(normal, a) - offset, db = Dot(normal, b) - offset;
            if (da <= 0) part.push_back(a);
            if ((da <= 0) == (db <= 0)) continue;
            const Vec3 at = a + (b - a) * (da / (da - db));
            part.push_back(at);
            cut.push_back(at);
        }
        if (part.size() >= 3) kept.push_back(std::move(part));
    }
    if (cut.size() >= 3) {
        // Around its middle, in the plane of the cut.
        Vec3 middle{0, 0, 0};
        for (Vec3 p : cut)
            middle = middle + p * (1.0f / static_cast<float>(cut.size()));
        const Vec3 u =
            Normalized(Cross(normal, std::abs(normal.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
        const Vec3 v = Cross(normal, u);
        auto angle = [&](Vec3 p) { return std::atan2(Dot(p - middle, v), Dot(p - middle, u)); };
        std::sort(cut.begin(), cut.end(), [&](Vec3 a, Vec3 b) { return angle(a) < angle(b); });
        kept.push_back(std::move(cut));
    }
    faces.swap(kept);
}

// Grows lo..hi to take in where the world point shows on the camera's picture; the whole
// picture, and false, when it is behind the camera.
bool AddPoint(Vec3 p, const Mat4& viewProjection, Vec2& lo, Vec2& hi) {
    const Vec4 clip = viewProjection * Vec4{p.x, p.y, p.z, 1};
    if (clip.w <= 1e-6f) {
        lo = {-1, -1};
        hi = {1, 1};
        return false;
    }
    const Vec2 at{clip.x / clip.w, clip.y / clip.w};
    lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
    hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    return true;
}

// The points through the camera onto its picture.
void AddToPicture(const std::vector<Polygon>& faces, const Mat4& toWorld,
                  const Mat4& viewProjection, Vec2& lo, Vec2& hi) {
    for (const Polygon& face : faces)
        for (Vec3 p : face)
            if (!AddPoint(toWorld.ProjectPoint(p), viewProjection, lo, hi)) return;
}

// The part of the picture (-1..1) a world box may show in; empty when it shows nowhere.
Rect PictureOf(const BoundingBox& box, const Mat4& viewProjection) {
    Vec3 corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = {c & 1 ? box.hi.x : box.lo.x, c & 2 ? box.hi.y : box.lo.y,
                      c & 4 ? box.hi.z : box.lo.z};
    Vec2 lo{1, 1}, hi{-1, -1};
    for (Vec3 corner : corners)
        if (!AddPoint(corner, viewProjection, lo, hi)) break;
    lo = {std::max(lo.x, -1.0f), std::max(lo.y, -1.0f)};
    hi = {std::min(hi.x, 1.0f), std::min(hi.y, 1.0f)};
    if (lo.x >= hi.x || lo.y >= hi.y) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void AddPicture(std::vector<Rect>& parts, const BoundingBox& box, const Mat4& viewProjection) {
    if (const Rect r = PictureOf(box, viewProjection); r.width > 0) parts.push_back(r);
}

}  // namespace

void StillScene::Update(const FrameList& frame, const Mat4& lightViewProjection,
                        const std::vector<const MeshDraw*>& movingCasters,
                        const std::function<bool(const MeshDraw&)>& timeless) {
    m_stillFrames.NextFrame();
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
        AddDraw(m_nextKey, d);
        FindShade(d, lightViewProjection, fromLight, viewProjection);
    }
    m_changed = !m_still.empty() && m_nextKey != m_key;
    if (m_changed) m_key.swap(m_nextKey);
    FindChanges(frame, viewProjection, timeless);
}

void StillScene::FindChanges(const FrameList& frame, const Mat4& viewProjection,
                             const std::function<bool(const MeshDraw&)>& timeless) {
    m_changes.clear();
    TransparentChanges(frame, viewProjection, timeless);
    if (ChangedWhole()) {
        m_changes.clear();
        return;
    }
    for (const MeshDraw* d : m_rest)
        AddPicture(m_changes, BoundsOf(*d, Mat4::Identity()), viewProjection);
    for (const Shaded& s : m_shade)
        m_changes.push_back({s.lo.x, s.lo.y, s.hi.x - s.lo.x, s.hi.y - s.lo.y});
    for (const ParticleDraw& p : frame.particles) {
        // A square of its size turned any way lies within this cube.
        const float r = p.size * 0.75f;
        BoundingBox box;
        box.Add(p.position - Vec3{r, r, r});
        box.Add(p.position + Vec3{r, r, r});
        AddPicture(m_changes, box, viewProjection);
    }
}

// Where the transparent meshes may look other than in the last frame: where one changed or
// depends on the time, then and now; where all of them are and were, when they came, went or
// are drawn in another order.
void StillScene::TransparentChanges(const FrameList& frame, const Mat4& viewProjection,
                                    const std::function<bool(const MeshDraw&)>& timeless) {
    const std::vector<MeshDraw>& draws = frame.transparent;
    bool same = draws.size() == m_transparent.size();
    for (size_t i = 0; same && i < draws.size(); ++i)
        same = draws[i].source == m_transparent[i].source;
    m_nextTransparent.resize(draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        Drawn& now = m_nextTransparent[i];
        now.source = draws[i].source;
        now.key.clear();
        AddDraw(now.key, draws[i]);
        now.picture = PictureOf(BoundsOf(draws[i], Mat4::Identity()), viewProjection);
        if (same && timeless(draws[i]) && now.key == m_transparent[i].key) continue;
        if (now.picture.width > 0) m_changes.push_back(now.picture);
        if (same && m_transparent[i].picture.width > 0)
            m_changes.push_back(m_transparent[i].picture);
    }
    if (!same)
        for (const Drawn& then : m_transparent)
            if (then.picture.width > 0) m_changes.push_back(then.picture);
    m_transparent.swap(m_nextTransparent);
}

bool StillScene::Still(const MeshDraw& d, const std::function<bool(const MeshDraw&)>& timeless) {
    m_drawKey.clear();
    AddDraw(m_drawKey, d);
    return m_stillFrames.Count(d.source, m_drawKey) >= kStillFrames && timeless(d);
}

// A caster nearer the light than some of the mesh and overlapping it across the light may
// shade it (the map keeps the nearest depth, so one wholly beyond the mesh cannot), where the
// mesh's world box meets the column the caster's box casts along the light.
void StillScene::FindShade(const MeshDraw& d, const Mat4& lightViewProjection,
                           const Mat4& fromLight, const Mat4& viewProjection) {
    if (m_reach.empty()) return;
    const BoundingBox box = BoundsOf(d, lightViewProjection);
    const BoundingBox world = BoundsOf(d, Mat4::Identity());
    const float m = m_shadowMargin;
    Vec2 lo{1, 1}, hi{-1, -1};
    for (const BoundingBox& caster : m_reach) {
        if (caster.lo.z >= box.hi.z || !box.OverlapsAcross(caster, m)) continue;
        // The mesh's world box, in the light's space, cut to the caster's column.
        std::vector<Polygon> solid = Faces(world, lightViewProjection);
        Clip(solid, {-1, 0, 0}, -(caster.lo.x - m));
        Clip(solid, {1, 0, 0}, caster.hi.x + m);
        Clip(solid, {0, -1, 0}, -(caster.lo.y - m));
        Clip(solid, {0, 1, 0}, caster.hi.y + m);
        Clip(solid, {0, 0, -1}, -caster.lo.z);
        AddToPicture(solid, fromLight, viewProjection, lo, hi);
    }
    lo = {std::max(lo.x, -1.0f), std::max(lo.y, -1.0f)};
    hi = {std::min(hi.x, 1.0f), std::min(hi.y, 1.0f)};
    if (lo.x < hi.x && lo.y < hi.y) m_shade.push_back({&d, lo, hi});
}

}  // namespace engine
