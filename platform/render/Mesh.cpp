/*
 * Generates triangle meshes for the primitive shapes and merges placed, tinted parts into one
 * model mesh. The builders lay vertices out as grids or discs, and AddTriangle settles the winding
 * and drops empty triangles, so they need not care which way a face turns. A part goes through
 * BuildPrimitive as a unit shape, then Append applies its transform and colour. Append leaves the
 * bounds stale, so BuildModel calls ComputeBounds once at the end. Model::LoadAsset checks
 * authored parts before building.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/assets/TypeInfo.h"

namespace engine {
namespace {

// Starts at 1 and gives each newly constructed mesh its own number. Copying a mesh copies its id
// too, so a copy must not be altered while that id keys a GPU copy.
std::atomic<uint64_t> g_nextMeshId{1};

uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
    mesh.vertices.push_back({position, Normalized(normal), uv, {1, 1, 1, 1}});
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle wound so that its face points the way its vertex normals do. Triangles
// without area (at a pole, a cone's tip, a sphere's doubled equator) are left out: they show
// nothing and still cost the rasteriser.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = mesh.vertices[a];
    const Vertex& vb = mesh.vertices[b];
    const Vertex& vc = mesh.vertices[c];
    Vec3 face = Cross(vb.position - va.position, vc.position - va.position);
    if (Dot(face, face) < 1e-14f) return;  // unit-sized shapes: far below any real face
    if (Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Joins a (rows x columns) grid of vertices starting at `first` into quads.
void JoinGrid(Mesh& mesh, uint32_t first, int rows, int columns) {
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            // Vertices lie row by row. With first 0 and 17 columns, cell (0, 2) has the corners 2,
            // 19, 20 and 3.
            uint32_t a = first + static_cast<uint32_t>(i * columns + j);
            uint32_t b = a + static_cast<uint32_t>(columns);
            AddQuad(mesh, a, b, b + 1, a + 1);
        }
}

float AxisValue(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vec3 Axis(int axis) {
    return {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
}

// Grid coordinates across one face of a rounded box: dense over the corner arcs, so that
// each arc is split into equal angles.
std::vector<float> RoundedFaceSteps(float radius, int arcSteps) {
    // The offset radius * tan(angle) is where a ray from the arc's centre at that angle meets the
    // face, hence the equal angles. Radius 0.1 with 2 steps gives -0.5, -0.441, -0.4, 0.4, 0.441,
    // 0.5. At radius 0.5 both middle values are 0, and AddTriangle drops the empty cells between
    // them.
    std::vector<float> steps;
    for (int k = arcSteps; k >= 0; --k)
        steps.push_back(-0.5f + radius - radius * std::tan(kPi / 4 * k / arcSteps));
    for (int k = 0; k <= arcSteps; ++k)
        steps.push_back(0.5f - radius + radius * std::tan(kPi / 4 * k / arcSteps));
    return steps;
}

void AddDisc(Mesh& mesh, float y, float radius, int segments, float facing) {
    uint32_t centre = AddVertex(mesh, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // One vertex more than there are segments: the last repeats the first position, so the loop
    // below closes the rim without wrapping its index.
    for (int j = 0; j <= segments; ++j) {
        float a = 2 * kPi * j / segments;
        AddVertex(mesh, {radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int j = 0; j < segments; ++j)
        AddTriangle(mesh, centre, first + static_cast<uint32_t>(j),
                    first + static_cast<uint32_t>(j + 1));
}

int AtLeast(int value, int minimum) {
    return value < minimum ? minimum : value;
}

}  // namespace

Mesh::Mesh() : id(g_nextMeshId++) {}

void Mesh::Append(const Mesh& other, const Mat4& transform, Rgba tint) {
    Mat4 inverse = Inverse(transform);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    // The other mesh must not be this one, since push_back may move the array being walked.
    for (Vertex v : other.vertices) {
        v.position = transform.TransformPoint(v.position);
        // Normals go through the inverse transpose so non-uniform scales keep them upright.
        Vec3 n = v.normal;
        v.normal = Normalized(Vec3{Dot(n, {inverse.At(0, 0), inverse.At(1, 0), inverse.At(2, 0)}),
                                   Dot(n, {inverse.At(0, 1), inverse.At(1, 1), inverse.At(2, 1)}),
                                   Dot(n, {inverse.At(0, 2), inverse.At(1, 2), inverse.At(2, 2)})});
        v.color = Rgba::FromVec4(v.color.ToVec4() * tint.ToVec4());
        vertices.push_back(v);
    }
    // A mirroring transform turns faces inside out; swap the winding back.
    bool mirrored =
        Dot(Cross(transform.TransformDirection({1, 0, 0}), transform.TransformDirection({0, 1, 0})),
            transform.TransformDirection({0, 0, 1})) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = base + other.indices[i], b = base + other.indices[i + 1],
                 c = base + other.indices[i + 2];
        // A scale of (-1, 1, 1) has a triple product of -1 and swaps; (-1, -1, 1) gives +1 and
        // keeps the order.
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

void Mesh::ComputeBounds() {
    if (vertices.empty()) {
        // Without this an empty mesh would keep infinite bounds and Center would yield NaN.
        boundsMin = boundsMax = {0, 0, 0};
        return;
    }
    float inf = std::numeric_limits<float>::infinity();
    boundsMin = {inf, inf, inf};
    boundsMax = {-inf, -inf, -inf};
    for (const Vertex& v : vertices) {
        boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                     std::min(boundsMin.z, v.position.z)};
        boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                     std::max(boundsMax.z, v.position.z)};
    }
}

namespace shapes {

Mesh Box() {
    return RoundedBox(0, 1);
}

Mesh RoundedBox(float radius, int segments) {
    // Above 0.5 the lower limit of the clamps below would pass the upper one, which std::clamp
    // does not allow.
    radius = std::clamp(radius, 0.0f, 0.5f);
    // The default 16 segments give 2 steps per half corner and 6 grid values per axis. Two faces
    // meet at a corner, so a quarter turn has 4 steps and a full turn 16.
    int arcSteps = radius > 0 ? AtLeast(segments / 8, 1) : 1;  // per half corner
    std::vector<float> steps =
        radius > 0 ? RoundedFaceSteps(radius, arcSteps) : std::vector<float>{-0.5f, 0.5f};
    int count = static_cast<int>(steps.size());
    Mesh mesh;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n = Axis(axis) * side, u = Axis((axis + 1) % 3), v = Axis((axis + 2) % 3);
            uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
            for (int i = 0; i < count; ++i)
                for (int j = 0; j < count; ++j) {
                    Vec3 p = n * 0.5f + u * steps[i] + v * steps[j];
                    // The nearest point of the box shrunk by the radius. p lies on the cube's
                    // face, at least a radius away, so with a positive radius p - inner is never
                    // zero. For radius 0.1 the corner (0.5, 0.5, 0.5) has its inner point at 0.4
                    // on each axis and moves in to about 0.458; a point on the flat middle stays
                    // where it is.
                    Vec3 inner{std::clamp(p.x, radius - 0.5f, 0.5f - radius),
                               std::clamp(p.y, radius - 0.5f, 0.5f - radius),
                               std::clamp(p.z, radius - 0.5f, 0.5f - radius)};
                    Vec3 normal = radius > 0 ? Normalized(p - inner) : n;
                    Vec3 position = radius > 0 ? inner + normal * radius : p;
                    AddVertex(
                        mesh, position, normal,
                        {AxisValue(p, (axis + 1) % 3) + 0.5f, AxisValue(p, (axis + 2) % 3) + 0.5f});
                }
            JoinGrid(mesh, first, count, count);
        }
    mesh.ComputeBounds();
    return mesh;
}

Mesh Cylinder(float bottomRadius, float topRadius, int segments) {
    // Fewer than 3 sides enclose no area, and 0 would divide by zero below.
    segments = AtLeast(segments, 3);
    Mesh mesh;
    // The side leans in by this much per unit of height, so its outward normal is (1, slope) in
    // radius and height. A cone from 0.5 to 0 has slope 0.5; a straight cylinder has 0.
    float slope = bottomRadius - topRadius;  // over a height of 1
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? -0.5f : 0.5f, r = row == 0 ? bottomRadius : topRadius;
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * j / segments;
            Vec3 normal{std::cos(a), slope, std::sin(a)};
            AddVertex(mesh, {r * std::cos(a), y, r * std::sin(a)}, normal,
                      {static_cast<float>(j) / segments, static_cast<float>(row)});
        }
    }
    // At a cone's tip the top row is one point, repeated for each column to keep that column's
    // normal; half of each quad is empty there and gets dropped.
    JoinGrid(mesh, first, 2, segments + 1);
    if (bottomRadius > 0) AddDisc(mesh, -0.5f, bottomRadius, segments, -1);
    if (topRadius > 0) AddDisc(mesh, 0.5f, topRadius, segments, 1);
    mesh.ComputeBounds();
    return mesh;
}

Mesh Sphere(int segments) {
    return Capsule(1, segments);
}

Mesh Glow(float middleRadius, int segments) {
    segments = AtLeast(segments, 3);
    float middle = std::clamp(middleRadius, 0.0f, 0.5f);
    Mesh mesh;
    uint32_t centre = AddVertex(mesh, {0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
    for (float r : {middle, 0.5f})
        for (int j = 0; j <= segments; ++j) {
            float a = 2 * kPi * j / segments;
            uint32_t v = AddVertex(mesh, {r * std::cos(a), 0, r * std::sin(a)}, {0, 1, 0},
                                   {0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
            if (r == 0.5f) mesh.vertices[v].color.a = 0;  // the rim fades out
        }
    for (int j = 0; j < segments; ++j) {
        // Two rings follow the centre vertex: with 16 segments the inner one takes indices 1 to 17
        // and the outer one 18 to 34.
        uint32_t inner = centre + 1 + static_cast<uint32_t>(j);
        uint32_t outer = inner + static_cast<uint32_t>(segments + 1);
        // With a middle of 0 the inner ring falls on the centre, so this fan has no area and is
        // dropped, and the fade starts at the centre.
        AddTriangle(mesh, centre, inner, inner + 1);
        AddQuad(mesh, inner, outer, outer + 1, inner + 1);
    }
    mesh.ComputeBounds();
    return mesh;
}

Mesh Capsule(float height, int segments) {
    segments = AtLeast(segments, 4);
    int half = AtLeast(segments / 4, 2);  // rows per hemisphere
    // The two hemispheres take up 1 of the height, so a smaller height acts as 1. Height 2 gives
    // an offset of 0.5 and a capsule from y -1 to 1.
    float offset = std::max(height - 1.0f, 0.0f) / 2;
    Mesh mesh;
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    int rows = 0;
    for (int hemi = 0; hemi < 2; ++hemi)
        for (int i = 0; i <= half; ++i) {
            // The equator is emitted twice, as the last row of the upper half and the first of the
            // lower, moved apart by the offset. JoinGrid then forms the straight wall from the
            // quads between these two rows.
            float theta = kPi / 2 * (hemi + static_cast<float>(i) / half);  // 0 at the top
            float y = 0.5f * std::cos(theta) + (hemi == 0 ? offset : -offset);
            for (int j = 0; j <= segments; ++j) {
                float phi = 2 * kPi * j / segments;
                Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)};
                AddVertex(mesh, {n.x * 0.5f, y, n.z * 0.5f}, n,
                          {static_cast<float>(j) / segments, theta / kPi});
            }
            ++rows;
        }
    JoinGrid(mesh, first, rows, segments + 1);
    mesh.ComputeBounds();
    return mesh;
}

Mesh Torus(float tubeRadius, int segments) {
    segments = AtLeast(segments, 3);
    // At 0.25 the ring is also 0.25 and the hole just closes; a thicker tube would cross the axis.
    tubeRadius = std::clamp(tubeRadius, 0.001f, 0.25f);
    // The ring is drawn in so that the outer edge stays at 0.5: a tube of 0.1 gives a ring of 0.4
    // and a hole of radius 0.3.
    float ring = 0.5f - tubeRadius;
    int around = AtLeast(segments / 2, 3);
    Mesh mesh;
    uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vec3 centre{ring * std::cos(a), 0, ring * std::sin(a)};
        Vec3 outward{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= around; ++j) {
            float b = 2 * kPi * j / around;
            Vec3 n = outward * std::cos(b) + Vec3{0, std::sin(b), 0};
            AddVertex(mesh, centre + n * tubeRadius, n,
                      {static_cast<float>(i) / segments, static_cast<float>(j) / around});
        }
    }
    JoinGrid(mesh, first, segments + 1, around + 1);
    mesh.ComputeBounds();
    return mesh;
}

}  // namespace shapes

// Returns the shape at unit size only; position, rotation, scale and colour are left to Append. A
// new field read here must also be compared in SameShape, or parts that differ in it would share
// one unit shape.
Mesh BuildPrimitive(const Primitive& part) {
    switch (part.shape) {
        case PrimitiveShape::Box:
            return shapes::Box();
        case PrimitiveShape::RoundedBox:
            return shapes::RoundedBox(part.radius, part.segments);
        case PrimitiveShape::Cylinder:
            return shapes::Cylinder(0.5f, part.topRadius, part.segments);
        case PrimitiveShape::Cone:
            return shapes::Cylinder(0.5f, 0, part.segments);
        case PrimitiveShape::Sphere:
            return shapes::Sphere(part.segments);
        case PrimitiveShape::Capsule:
            return shapes::Capsule(part.height, part.segments);
        case PrimitiveShape::Torus:
            return shapes::Torus(part.radius, part.segments);
        case PrimitiveShape::Glow:
            return shapes::Glow(part.radius, part.segments);
    }
    return shapes::Box();
}

namespace {

// Parts of a model that differ only in placement and colour share their unit shape.
bool SameShape(const Primitive& a, const Primitive& b) {
    return a.shape == b.shape && a.segments == b.segments &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
           std::memcmp(&a.topRadius, &b.topRadius, sizeof a.topRadius) == 0 &&
           std::memcmp(&a.height, &b.height, sizeof a.height) == 0;
}

}  // namespace

std::shared_ptr<const Mesh> BuildModel(const std::vector<Primitive>& parts) {
    std::vector<Mesh> units;
    std::vector<size_t> shapeOf;
    size_t vertexCount = 0, indexCount = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        size_t same = 0;
        while (same < i && !SameShape(parts[same], parts[i]))
            ++same;
        // units.size() is the index that the push below will fill, so it must be read first. For a
        // box, a cone and the same box again, shapeOf becomes 0, 1, 0 and units holds two meshes.
        shapeOf.push_back(same < i ? shapeOf[same] : units.size());
        if (same == i) units.push_back(BuildPrimitive(parts[i]));
        vertexCount += units[shapeOf[i]].vertices.size();
        indexCount += units[shapeOf[i]].indices.size();
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices.reserve(vertexCount);
    mesh->indices.reserve(indexCount);
    for (size_t i = 0; i < parts.size(); ++i)
        mesh->Append(units[shapeOf[i]],
                     Mat4::Trs(parts[i].position, parts[i].rotation, parts[i].scale),
                     parts[i].color);
    mesh->ComputeBounds();
    return mesh;
}

void Primitive::Describe(TypeInfo& t) {
    t.Field("shape", &Primitive::shape);
    t.Field("position", &Primitive::position);
    t.Field("rotation", &Primitive::rotation);
    t.Field("scale", &Primitive::scale);
    t.Field("color", &Primitive::color);
    t.Field("radius", &Primitive::radius);
    t.Field("topRadius", &Primitive::topRadius);
    t.Field("height", &Primitive::height);
    t.Field("segments", &Primitive::segments);
}

void FieldCodec<PrimitiveShape>::Read(const nlohmann::json& j, PrimitiveShape& v,
                                      LoadContext& ctx) {
    static const std::pair<const char*, PrimitiveShape> kNames[] = {
        {"box", PrimitiveShape::Box},           {"roundedBox", PrimitiveShape::RoundedBox},
        {"cylinder", PrimitiveShape::Cylinder}, {"cone", PrimitiveShape::Cone},
        {"sphere", PrimitiveShape::Sphere},     {"capsule", PrimitiveShape::Capsule},
        {"torus", PrimitiveShape::Torus},       {"glow", PrimitiveShape::Glow}};
    if (j.is_string())
        for (const auto& [name, shape] : kNames)
            if (j.get<std::string>() == name) {
                v = shape;
                return;
            }
    ctx.Fail("expected a shape: box, roundedBox, cylinder, cone, sphere, capsule, torus or glow");
}

std::unique_ptr<Model> Model::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    if (!json.is_object() || !json.contains("parts") || json.size() != 1)
        ctx.Fail("a model is {\"parts\": [primitive, ...]}");
    auto model = std::make_unique<Model>();
    {
        ScopedPath at(ctx, "parts");
        FieldCodec<std::vector<Primitive>>::Read(json["parts"], model->m_parts, ctx);
        if (model->m_parts.empty()) ctx.Fail("a model needs at least one part");
        for (size_t i = 0; i < model->m_parts.size(); ++i) {
            ScopedPath part(ctx, i);
            // The builders raise low counts themselves but set no upper limit; at 256 a sphere
            // already has 130 rows of 257 vertices, 33410 in all.
            if (model->m_parts[i].segments < 3 || model->m_parts[i].segments > 256)
                ctx.Fail("segments must be within 3..256");
        }
    }
    model->m_mesh = BuildModel(model->m_parts);
    return model;
}

}  // namespace engine
