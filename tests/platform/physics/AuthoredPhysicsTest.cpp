/*
 * Loads a small bar scene from JSON and checks that the authored colliders and bodies behave as
 * written. SetUp writes the scene list and the templates, WriteBar then writes the scene itself,
 * and a test loads it by index before it looks up nodes. Results are read from resting positions,
 * from raycasts with known distances, and from the error raised for a bad field.
 */
#include <cmath>
#include <string>

#include "platform/assets/LoadContext.h"
#include "platform/physics/Collider.h"
#include "tests/platform/physics/PhysicsFixture.h"

using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Vec3;

namespace {

// Supplies the scene files that the tests load. SetUp covers what they share; the scene file
// exists after a test has called WriteBar, so that call must come before loading.
class AuthoredPhysicsTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The scene index is the position in this list, so 0 loads Bar.
        assets.Write("scenes/scenes.json", R"(["Bar"])");
        assets.Write("resources/Ice/Cube.json", R"({"name": "IceCube", "layer": 8,
            "components": [{"type": "BoxCollider", "size": [0.25, 0.25, 0.25], "friction": 0.6},
                           {"type": "RigidBody", "mass": 0.2, "drag": 0.1}]})");
        // The bottom plate's top lies at 0.05 + 0.05 = 0.1 and the walls' inner faces at 0.45 -
        // 0.05 = 0.4 from the middle, which leaves room for a cube of 0.25.
        assets.Write("resources/Glasses/Glass.json", R"({"name": "Glass", "children": [
            {"name": "Bottom", "position": [0, 0.05, 0],
             "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]},
            {"name": "Left", "position": [-0.45, 0.5, 0],
             "components": [{"type": "BoxCollider", "size": [0.1, 1, 1]}]},
            {"name": "Right", "position": [0.45, 0.5, 0],
             "components": [{"type": "BoxCollider", "size": [0.1, 1, 1]}]},
            {"name": "Front", "position": [0, 0.5, -0.45],
             "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
            {"name": "Back", "position": [0, 0.5, 0.45],
             "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
            {"name": "IceDetector", "position": [0, 0.4, 0],
             "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.7, 0.5, 0.7]}]}
        ]})");
    }
    // The extra text is pasted inside the nodes array after the last node, so unless it is empty
    // it must begin with a comma.
    void WriteBar(const std::string& extra) {
        assets.Write("scenes/Bar.json", R"({"nodes": [
            {"name": "Counter", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [6, 1, 6], "bounciness": 0.1}]},
            {"template": "Glasses/Glass", "name": "Glass", "position": [1, 0, 0]},
            {"template": "Ice/Cube", "name": "Ice", "position": [1.05, 1.5, 0]},
            {"name": "Source", "position": [-2, 0.5, 0], "layer": 11,
             "components": [{"type": "SphereCollider", "radius": 0.3, "center": [0, 0.1, 0],
                             "isTrigger": true}]},
            {"name": "Pole", "position": [-2, 0, 2], "components": [{"type": "CapsuleCollider",
                "radius": 0.1, "height": 3, "direction": 2}]})" +
                                            extra + "]}");
    }
};

TEST_F(AuthoredPhysicsTest, AuthoredGlassCatchesAnAuthoredCube) {
    WriteBar("");
    engine.LoadSceneNow(0);
    // The scene's name replaces the template's IceCube, so the cube is found as Ice.
    engine::Node* ice = engine.FindNode("Ice");
    auto* body = ice->GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 0.2f);
    EXPECT_FLOAT_EQ(ice->GetComponent<engine::BoxCollider>()->friction, 0.6f);
    RunSeconds(2.5f);
    Vec3 p = ice->WorldPosition();
    EXPECT_NEAR(p.x, 1.05f, 0.01f);
    // Half a cube above the bottom plate: 0.1 + 0.125 = 0.225.
    EXPECT_NEAR(p.y, 0.1f + 0.125f, 0.005f);
    EXPECT_TRUE(body->Sleeping());

    RaycastHit hit;
    // The mask lets through layer 11 alone. The ray runs at y 0.5 + 0.1 = 0.6, through the
    // sphere's centre, and meets its front at z = -0.3. It also shows that a raycast reports
    // triggers.
    ASSERT_TRUE(World().Raycast({{-2, 0.6f, -3}, {0, 0, 1}}, 10, 1u << 11, hit));
    EXPECT_EQ(hit.node, engine.FindNode("Source"));
    EXPECT_NEAR(hit.distance, 3 - 0.3f, 1e-4f);
    // The pole covers z from 0.5 to 3.5, so this ray at z 1.2 meets it at y 0.1. An upright pole
    // would be missed.
    ASSERT_TRUE(World().Raycast({{-2, 3, 1.2f}, {0, -1, 0}}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.node, engine.FindNode("Pole"));  // lying along z, 3 long
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
}

// A collider turned within its node: a box on its edge, 45 degrees about z.
TEST_F(AuthoredPhysicsTest, TurnedColliderStandsOnItsEdge) {
    WriteBar(R"(, {"name": "Wedge", "position": [3, 0, -2], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1], "rotation": [0, 0, 45]}]})");
    engine.LoadSceneNow(0);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({{3, 5, -2}, {0, -1, 0}}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.node, engine.FindNode("Wedge"));
    // The upper edge is half a diagonal above the centre: sqrt(0.5) = 0.707, a distance of about
    // 4.293. On a 45 degree face, going 0.3 sideways lowers the surface by 0.3.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-4f);
    ASSERT_TRUE(World().Raycast({{3.3f, 5, -2}, {0, -1, 0}}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(0.5f) - 0.3f), 1e-4f);  // down its slanted face
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-4f);
}

TEST_F(AuthoredPhysicsTest, ReloadingTheSceneLeavesNoStaleColliders) {
    WriteBar("");
    engine.LoadSceneNow(0);
    RunSeconds(0.5f);
    engine.LoadScene(0);
    engine.RunFrame(1.0f / 60);
    RaycastHit hit;
    // A leftover collider from the first load would report its old node, not the one FindNode
    // returns now.
    ASSERT_TRUE(World().Raycast({{-2, 0.6f, -3}, {0, 0, 1}}, 10, PhysicsWorld::kAllLayers, hit));
    EXPECT_EQ(hit.node, engine.FindNode("Source"));
    // The reloaded cube starts its fall again, so it needs the full time to land and sleep.
    RunSeconds(2.5f);
    EXPECT_TRUE(engine.FindNode("Ice")->GetComponent<engine::RigidBody>()->Sleeping());
}

TEST_F(AuthoredPhysicsTest, MisspelledFieldNamesTheFile) {
    WriteBar(R"(, {"name": "Bad", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})");
    try {
        engine.LoadSceneNow(0);
        // Reached if loading succeeds, which would mean the unknown field was silently dropped.
        FAIL() << "loaded a misspelled field";
    } catch (const engine::LoadError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("scenes/Bar.json"), std::string::npos) << message;
        EXPECT_NE(message.find("sise"), std::string::npos) << message;
    }
}

}  // namespace
