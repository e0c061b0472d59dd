#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/math/Math.h"

namespace engine {

class TypeInfo;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Rgba color{1, 1, 1, 1};
};

// Triangles in a model's local space; front faces wind so that (b - a) x (c - a) points
// outwards. Meshes are shared and never change once built; `id` keys the GPU copy.
struct Mesh {
    Mesh();
    uint64_t id;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin, boundsMax;

    // Adds the other mesh's triangles, placed and tinted; the bounds wait for ComputeBounds
    // (once for a model of many parts, not once for each part).
    void Append(const Mesh& other, const Mat4& transform, Rgba tint);
    void ComputeBounds();
    Vec3 Center() const { return (boundsMin + boundsMax) * 0.5f; }
};

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Torus, Glow };

// One authored part of a model. Every shape fits the unit box [-0.5, 0.5]^3 before its
// placement, except the capsule (height `height`, default 2) and the torus (ring radius 0.5
// plus the tube). A glow is a flat disc (y 0, radius 0.5) of the part's colour, at full
// strength out to `radius` and fading to nothing at its rim: a soft pool of light in one
// layer, where a stack of fainter discs would blend each pixel many times.
struct Primitive {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 position{0, 0, 0};
    Quat rotation{0, 0, 0, 1};
    Vec3 scale{1, 1, 1};
    Rgba color{1, 1, 1, 1};
    float radius = 0.1f;     // rounded box corners, torus tube, a glow's full-strength middle
    float topRadius = 0.5f;  // cylinder top (a tapered cup); the cone's is 0
    float height = 2.0f;     // capsule
    int32_t segments = 16;   // around the shape; a phone-sized prop needs few

    static void Describe(TypeInfo& t);
};

template <>
struct FieldCodec<PrimitiveShape> {
    static void Read(const nlohmann::json& j, PrimitiveShape& v, LoadContext& ctx);
};

// Unit shapes, built with smooth normals (flat on box faces and caps).
namespace shapes {
Mesh Box();
Mesh RoundedBox(float radius, int segments);
Mesh Cylinder(float bottomRadius, float topRadius, int segments);
Mesh Sphere(int segments);
Mesh Capsule(float height, int segments);
Mesh Torus(float tubeRadius, int segments);
Mesh Glow(float middleRadius, int segments);
}  // namespace shapes

// One primitive placed and tinted; parts combined into one mesh.
Mesh BuildPrimitive(const Primitive& part);
std::shared_ptr<const Mesh> BuildModel(const std::vector<Primitive>& parts);

// A model asset ("Models/Crate"): {"parts": [primitive, ...]}.
class Model {
public:
    static std::unique_ptr<Model> LoadAsset(const nlohmann::json& json, LoadContext& ctx);
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_mesh; }
    const std::vector<Primitive>& Parts() const { return m_parts; }

private:
    std::vector<Primitive> m_parts;
    std::shared_ptr<const Mesh> m_mesh;
};

}  // namespace engine
