/*
 * Checks generated geometry at three levels: single unit shapes, models merged from several parts,
 * and the cache that hands out shared meshes. ExpectOutwardFaces carries the winding checks for
 * the shape, glow and mirrored-part tests, so a change to its rules reaches all three. Loading a
 * model from JSON is tested against files written to a temporary asset root, which have to exist
 * before the load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCache.h"
#include "tests/support/TempAssets.h"

namespace {

using engine::Mesh;
using engine::Primitive;
using engine::PrimitiveShape;
using engine::Vec3;

// One row of the table below. The name becomes the suffix of the test's name, so googletest needs
// it unique and made of letters, digits or underscores.
struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    Vec3 extent;  // half size of the bounds
};

// Every front face must point away from the shape's centre and agree with its normals, or
// the GPU culls the visible side; none is a sliver without area.
// The centre test holds for convex shapes only (not the torus).
void ExpectOutwardFaces(const Mesh& mesh, Vec3 centre, bool convex = true) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Checked before the vertices are read, as a bad index would read past the end of the
        // vector.
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product follows the winding a, b, c, and its length is twice the triangle's
        // area, so the limit below stands for an area of 5e-8.
        Vec3 face = engine::Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(engine::Length(face), 1e-7f) << "a triangle without area, " << i / 3;
        Vec3 mid = (a.position + b.position + c.position) / 3.0f;
        if (convex) {
            EXPECT_GT(engine::Dot(face, mid - centre), 0) << "triangle " << i / 3;
        }
        // The sum of the normals is not divided by three because only the sign of the product
        // counts. This check also holds for the torus.
        EXPECT_GT(engine::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
}

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FacesOutwardWithinItsBounds) {
    // Every shape gets the same radius and height, and the extents in the table show which of them
    // matter: the capsule reaches 1.0 in y (half of height 2) and the torus 0.15 (its radius),
    // while the others stay at 0.5.
    Primitive part;
    part.shape = GetParam().shape;
    part.radius = 0.15f;
    part.height = 2;
    Mesh mesh = engine::BuildPrimitive(part);
    ASSERT_FALSE(mesh.vertices.empty());
    Vec3 e = GetParam().extent;
    EXPECT_NEAR(mesh.boundsMax.x, e.x, 1e-3f);
    EXPECT_NEAR(mesh.boundsMax.y, e.y, 1e-3f);
    // Looser than x and y, since a ring cut into segments may have no vertex right on the z axis.
    // With 12 segments it can fall short by 0.5 * (1 - cos 15°), about 0.017.
    EXPECT_NEAR(mesh.boundsMax.z, e.z, 2e-2f);
    EXPECT_NEAR(mesh.boundsMin.y, -e.y, 1e-3f);
    for (const auto& v : mesh.vertices)
        EXPECT_NEAR(engine::Length(v.normal), 1, 1e-4f);
    // Faces on the inner side of the torus look towards its centre, so the centre test is switched
    // off for it.
    ExpectOutwardFaces(mesh, {0, 0, 0}, GetParam().shape != PrimitiveShape::Torus);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, ShapeTest,
    ::testing::Values(ShapeCase{"box", PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"roundedBox", PrimitiveShape::RoundedBox, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"cylinder", PrimitiveShape::Cylinder, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"cone", PrimitiveShape::Cone, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"sphere", PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"capsule", PrimitiveShape::Capsule, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{"torus", PrimitiveShape::Torus, {0.5f, 0.15f, 0.5f}}),
    [](const auto& shape) { return std::string(shape.param.name); });

// A glow is one flat layer facing up: full strength out to its middle, none at its rim.
TEST(GlowTest, FadesFromItsMiddleToNothingAtTheRim) {
    Mesh mesh = engine::shapes::Glow(0.2f, 24);
    // The centre is put below the layer. Seen from the layer's own middle, a flat face gives a
    // product of 0 and the test would fail even with the right winding.
    ExpectOutwardFaces(mesh, {0, -1, 0});
    EXPECT_NEAR(mesh.boundsMax.x, 0.5f, 1e-4f);
    EXPECT_NEAR(mesh.boundsMax.y - mesh.boundsMin.y, 0, 1e-6f);
    for (const auto& v : mesh.vertices) {
        float r = engine::Length(v.position);
        // 0.3 merely separates the two groups of vertices; the next check rules out any between
        // 0.201 and 0.499.
        EXPECT_FLOAT_EQ(v.color.a, r > 0.3f ? 0.0f : 1.0f) << r;
        EXPECT_TRUE(r < 0.201f || r > 0.499f) << r;
    }
}

TEST(ModelTest, PartsArePlacedTintedAndMirroredPartsStayOutward) {
    Primitive left, right;
    left.position = {-2, 0, 0};
    left.color = {1, 0, 0, 1};
    right.position = {2, 0, 0};
    right.scale = {-1, 1, 1};  // mirrored: its winding must be turned back
    right.color = {0, 0, 1, 1};
    auto mesh = engine::BuildModel({left, right});
    // Each default part reaches 0.5 from its position, so the left one ends at -2 - 0.5 = -2.5.
    // Mirroring a symmetric shape leaves its bounds alone.
    EXPECT_NEAR(mesh->boundsMin.x, -2.5f, 1e-5f);
    EXPECT_NEAR(mesh->boundsMax.x, 2.5f, 1e-5f);
    // Both parts have the same shape, so each fills half of the vertices, in the order the parts
    // were given.
    size_t half = mesh->vertices.size() / 2;
    EXPECT_EQ(mesh->vertices.front().color, (engine::Rgba{1, 0, 0, 1}));
    EXPECT_EQ(mesh->vertices.back().color, (engine::Rgba{0, 0, 1, 1}));
    Mesh second;
    second.vertices.assign(mesh->vertices.begin() + static_cast<long>(half), mesh->vertices.end());
    // Indices count from the start of the merged mesh, so the second part's are moved back to
    // start at 0. One that pointed into the first half would wrap to a huge number and fail the
    // range check.
    for (size_t i = mesh->indices.size() / 2; i < mesh->indices.size(); ++i)
        second.indices.push_back(mesh->indices[i] - static_cast<uint32_t>(half));
    ExpectOutwardFaces(second, {2, 0, 0});
}

TEST(ModelTest, LoadsAuthoredPartsAndNamesTheBadElement) {
    TempAssets assets;
    assets.Write("resources/Models/Glass.json",
                 R"({"parts": [{"shape": "cylinder", "topRadius": 0.6, "scale": [0.2, 0.4, 0.2]},
                               {"shape": "torus", "position": [0, 0.2, 0], "color": "#ff0000"}]})");
    assets.Write("resources/Models/Bad.json",
                 R"({"parts": [{"shape": "box"}, {"shape": "blob"}]})");
    engine::Engine engine({.assetRoot = assets.Root()});
    const auto* glass = engine.GetAssets().Load<engine::Model>("Models/Glass");
    EXPECT_EQ(glass->Parts().size(), 2u);
    EXPECT_GT(glass->GetMesh()->indices.size(), 0u);
    // The path in the message counts from 0: the valid box is part 0, and the unknown shape is
    // part 1.
    try {
        engine.GetAssets().Load<engine::Model>("Models/Bad");
        FAIL() << "an unknown shape loaded";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Models/Bad.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/parts/1/shape"), std::string::npos) << e.what();
    }
}

// Parts that share a unit shape (placed and tinted apart) make the mesh the parts would make
// one by one; a part differing in any parameter of its shape keeps its own.
TEST(ModelTest, PartsOfOneShapeMakeTheMeshTheyMakeApart) {
    std::vector<Primitive> parts(7);
    // Parts 0 and 1 differ only in place and colour, so they can share a unit shape. Part 2
    // differs in radius, part 4 in topRadius, and parts 5 and 6 in segments and height.
    parts[0].shape = parts[1].shape = parts[2].shape = PrimitiveShape::RoundedBox;
    parts[1].position = {1, 0, 0};
    parts[1].color = {0, 1, 0, 1};
    parts[2].radius = 0.2f;
    parts[3].shape = parts[4].shape = PrimitiveShape::Cylinder;
    parts[4].topRadius = 0.3f;
    parts[5].shape = parts[6].shape = PrimitiveShape::Capsule;
    parts[5].segments = 8;
    parts[6].height = 3;
    parts[6].rotation = engine::Quat::AngleAxis(90, {0, 0, 1});
    auto whole = engine::BuildModel(parts);
    Mesh apart;
    for (const Primitive& part : parts) {
        auto one = engine::BuildModel({part});
        // Taken before the insert, so that a part's index 3 after 100 earlier vertices becomes
        // 103.
        const auto base = static_cast<uint32_t>(apart.vertices.size());
        apart.vertices.insert(apart.vertices.end(), one->vertices.begin(), one->vertices.end());
        for (uint32_t index : one->indices)
            apart.indices.push_back(base + index);
    }
    // Must stop here on a mismatch, because the loop below uses one size to index both meshes.
    ASSERT_EQ(whole->vertices.size(), apart.vertices.size());
    EXPECT_EQ(whole->indices, apart.indices);
    for (size_t i = 0; i < apart.vertices.size(); ++i) {
        EXPECT_EQ(whole->vertices[i].position, apart.vertices[i].position) << i;
        EXPECT_EQ(whole->vertices[i].color, apart.vertices[i].color) << i;
    }
}

// Renderers of the same parts share one mesh while they hold it; any difference, one bit of
// one colour, is a mesh of its own.
TEST(ModelTest, TheSamePartsShareOneMesh) {
    engine::Engine engine;
    engine::MeshCache& cache = engine::MeshCache::Of(engine);
    std::vector<Primitive> parts(2);
    parts[1].position = {0, 1, 0};
    std::vector<Primitive> tinted = parts;
    // The closest float below 1, about 0.99999994; comparing colours with a tolerance or as 8-bit
    // values would merge the two models.
    tinted[1].color.g = std::nextafter(1.0f, 0.0f);
    auto first = cache.Model(parts);
    EXPECT_EQ(cache.Model(parts), first);
    EXPECT_NE(cache.Model(tinted), first);
    // The id is copied while the mesh is still held. Pointers would not do for the comparison, as
    // a new mesh may be given the address of the freed one.
    const uint64_t id = first->id;
    first.reset();
    EXPECT_NE(cache.Model(parts)->id, id);  // none held it: made anew
}

}  // namespace
