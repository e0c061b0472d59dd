/*
 * Drives ice picking in a tiny scene built from JSON written to temporary assets, using injected
 * pointer events instead of direct calls. The fixture loads the scene and runs one frame, then
 * each test puts targets on the camera's axis or drops bodies above the glass and steps frames
 * before it looks at the result. Presses and releases show up in the raycaster's static selection
 * flag and in the body its instance holds, while falling cubes show up in the detector's count and
 * the glass's children. Both sides are checked through layers, since layer numbers decide what
 * counts as ice.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CurrentCostumer.h"
#include "game/core/GameManager.h"
#include "game/pouring/GlassAnimator.h"
#include "game/pouring/GlassIceDetector.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/driver/UiDriver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TempAssets.h"

using engine::Vec2;
using engine::Vec3;
using game::IceCubeRaycaster;

namespace {

// A camera at the origin looking along +z, the full-screen ice control on a canvas, and a
// small glass; targets are placed by each test.
class IcePickingTest : public ::testing::Test {
protected:
    // Has to equal the station's iceCameraDepth in the scene below, because the expected position
    // of a dragged cube is worked out from it.
    static constexpr float kDepth = 2.0f;
    // A press here sends the ray straight along +z, so it meets whatever Target places at x = 0, y
    // = 0.
    const Vec2 kMiddle{360, 640};

    void SetUp() override {
        game::GameManager::currentCustomer = std::make_unique<game::CurrentCostumer>(
            0, 0, 9, "WHISKEY", std::vector<int32_t>{}, 0, 0);
        assets.Write("scenes/scenes.json", R"(["Ice"])");
        assets.Write("resources/Ice/Cube.json", R"({"name": "Cube", "layer": 8,
            "position": [0, 0.3, 0],
            "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}]})");
        // The order of the glass's children matters: the tests reach the animator as child 0 and
        // the detector as child 2, and the four children make a counted cube the fifth. At y = -5
        // the glass is well below the ray of a press in the middle. The control's image has zero
        // alpha, yet it still takes the presses.
        assets.Write("scenes/Ice.json", R"({"nodes": [
            {"name": "Camera", "components": [{"type": "Camera", "isMain": true}]},
            {"name": "Station", "components": [
              {"type": "OneShotDrinkCounter", "iceCameraDepth": 2}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "IcePicking", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                {"type": "Image", "color": [1, 1, 1, 0]},
                {"type": "IceCubeRaycaster", "mainCam": "Camera", "iceCubePrefab": "Ice/Cube"}]}]},
            {"name": "Glass", "position": [0, -5, 6], "children": [
              {"name": "Masker", "components": [{"type": "GlassAnimator", "maxRotateDegree": 5,
                "rotateSpeed": 5}]},
              {"name": "Liquid"},
              {"name": "Detector", "layer": 2, "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
                {"type": "GlassIceDetector"}]},
              {"name": "Lemon"}]}]})");
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
        engine->LoadSceneNow(0);
        driver.emplace(*engine);
        driver->Frames(1);
        camera = engine->FindNode("Camera")->GetComponent<engine::Camera>();
    }

    // Puts a 0.2 wide box on the press ray. Gravity is off for a target with a body, so it stays
    // on the ray until pressed, and a later change to the flag can be traced to the raycaster.
    engine::Node* Target(int layer, float distance, bool body) {
        engine::Node* node = engine->CreateNode("Target");
        node->SetLocalPosition({0, 0, distance});
        node->SetLayer(layer);
        node->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
        if (body) node->AddComponent<engine::RigidBody>()->useGravity = false;
        return node;
    }

    // Members are destroyed in reverse order, so the driver goes before the engine it refers to,
    // and the engine before the asset folder it was loaded from.
    FreshRun run;
    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    std::optional<engine::UiDriver> driver;
    engine::Camera* camera = nullptr;
};

// Layer 11 gives out a new cube and needs no body, while layer 8 is picked up itself and needs one
// to be held. The boxes at 9.5 and 10.5 have their near faces at 9.4 and 10.4, one on each side of
// the reach.
TEST_F(IcePickingTest, PressTakesACubeOnlyFromIceWithinReach) {
    struct Case {
        const char* what;
        int layer;
        float distance;
        bool body;
        // At most one is true: a new cube appears as the target's child, whereas a taken target is
        // itself the held body.
        bool takesNewCube, takesTarget;
    } cases[] = {
        {"ice source in reach", 11, 9.5f, false, true, false},
        {"ice source out of reach", 11, 10.5f, false, false, false},
        {"cube in the scene", 8, 5, true, false, true},
        {"cube without a body", 8, 5, false, false, false},
        {"anything else", 0, 5, false, false, false},
        {"anything else with a body", 9, 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* target = Target(c.layer, c.distance, c.body);
        driver->Press(kMiddle);
        driver->Frames(1);
        // Kept in a local because the release clears the instance's pointer, and the gravity check
        // after it still needs the body.
        engine::RigidBody* held = IceCubeRaycaster::Instance->ice;
        EXPECT_EQ(IceCubeRaycaster::m_IceSelected, c.takesNewCube || c.takesTarget);
        EXPECT_EQ(target->ChildCount(), c.takesNewCube ? 1u : 0u);
        if (c.takesNewCube) {
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(&held->GetNode(), target->Child(0));
            // The layer comes from the prefab, not from the source on layer 11, so a dropped cube
            // can be picked up again.
            EXPECT_EQ(held->GetNode().Layer(), 8);
        }
        if (c.takesTarget) {
            EXPECT_EQ(held, target->GetComponent<engine::RigidBody>());
        }
        if (!c.takesNewCube && !c.takesTarget) {
            EXPECT_EQ(held, nullptr);
        }
        if (held) {
            EXPECT_FALSE(held->useGravity);
        }

        // The release lets a held cube fall; with none held it changes nothing.
        driver->Release(kMiddle);
        driver->Frames(1);
        EXPECT_FALSE(IceCubeRaycaster::m_IceSelected);
        EXPECT_EQ(IceCubeRaycaster::Instance->ice, nullptr);
        if (held) {
            EXPECT_TRUE(held->useGravity);
        }
        // A body that was never held must keep gravity off, which shows that the release left it
        // alone.
        if (c.body && !c.takesTarget) {
            EXPECT_FALSE(target->GetComponent<engine::RigidBody>()->useGravity);
        }
        // The next case uses the same spot, so the old target must be gone before its press.
        engine->Destroy(target);
        driver->Frames(1);
    }
}

TEST_F(IcePickingTest, HeldCubeFollowsThePointerAtTheDragDepthUntilReleased) {
    engine::Node* source = Target(11, 3, false);
    driver->Press(kMiddle);
    driver->Frames(1);
    ASSERT_EQ(source->ChildCount(), 1u);
    engine::Node* cube = source->Child(0);
    const Vec2 point{500, 900};
    driver->MoveTo(point);
    // Thirty frames give gravity time to show if it still acted on the held cube.
    driver->Frames(30);
    // The one-shot order's depth; the cube neither falls nor drifts while held.
    Vec3 expected = camera->ScreenToWorldPoint({point.x, point.y, kDepth});
    Vec3 at = cube->WorldPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    EXPECT_NEAR(IceCubeRaycaster::Instance->positionFromCam.y, expected.y, 1e-5f);

    driver->Release(point);
    driver->Frames(30);
    EXPECT_LT(cube->WorldPosition().y, expected.y - 0.5f);
}

TEST_F(IcePickingTest, LeavingTheControlKeepsTheCubeUntilTheRelease) {
    engine::Node* source = Target(11, 3, false);
    driver->Press(kMiddle);
    driver->Frames(1);
    ASSERT_TRUE(IceCubeRaycaster::m_IceSelected);
    driver->MoveTo({-50, 640});  // off the screen
    driver->Frames(1);
    EXPECT_TRUE(IceCubeRaycaster::m_IceSelected);
    // Read from the source's child, so the pointer stays usable after the release empties the
    // raycaster's own.
    auto* cube = source->Child(0)->GetComponent<engine::RigidBody>();
    EXPECT_FALSE(cube->useGravity);
    driver->Release({-50, 640});
    driver->Frames(1);
    EXPECT_FALSE(IceCubeRaycaster::m_IceSelected);
    EXPECT_TRUE(cube->useGravity);
    driver->Frames(30);
    // Once the first cube has fallen out of the way, the next press takes another.
    driver->Press(kMiddle);
    driver->Frames(1);
    EXPECT_TRUE(IceCubeRaycaster::m_IceSelected);
    // The fallen cube is still a child of the source, so the second one makes two.
    EXPECT_EQ(source->ChildCount(), 2u);
}

TEST_F(IcePickingTest, DetectorCountsCubesEachStepFromZero) {
    engine::Node* glass = engine->FindNode("Glass");
    engine::Node* detectorNode = glass->Child(2);
    auto* detector = detectorNode->GetComponent<game::GlassIceDetector>();
    auto* animator = glass->Child(0)->GetComponent<game::GlassAnimator>();
    IceCubeRaycaster::glass = glass;
    // Starts a cube 1 above the detector's centre. Its underside is at -4.05 and the trigger's top
    // at -4.75, so it begins outside and has to fall in, which the 40 frames allow for.
    auto drop = [&](int layer, float z) {
        engine::Node* cube = engine->CreateNode("Falling");
        cube->SetLayer(layer);
        cube->SetLocalPosition({0.1f, -4, 6 + z});
        cube->AddComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
        cube->AddComponent<engine::RigidBody>();
        driver->Frames(40);
        return cube;
    };
    // A body on layer 0 falls through the same volume but is neither counted nor taken into the
    // glass, and the wobble stays off.
    engine::Node* other = drop(0, 0);
    EXPECT_EQ(detector->iceCubesInGlass, 0);
    EXPECT_EQ(other->Parent(), nullptr);
    EXPECT_FALSE(animator->m_Enable);

    engine::Node* cube = drop(8, 0.1f);
    EXPECT_EQ(detector->iceCubesInGlass, 1);
    EXPECT_TRUE(animator->m_Enable);
    EXPECT_EQ(cube->Parent(), glass);
    EXPECT_EQ(glass->ChildCount(), 5u);
    // Dropped 0.1 off centre in both x and z: being taken in brings z to the glass's middle and
    // leaves x as it was.
    EXPECT_FLOAT_EQ(cube->LocalPosition().z, 0.0f);
    EXPECT_NEAR(cube->LocalPosition().x, 0.1f, 1e-4f);

    // Switching the node off and on starts the count again, so the next cube makes 1, not 2,
    // although the earlier one was already counted.
    detectorNode->SetActive(false);
    detectorNode->SetActive(true);
    EXPECT_EQ(detector->iceCubesInGlass, 0);
    drop(8, 0);
    EXPECT_EQ(detector->iceCubesInGlass, 1);
}

}  // namespace
