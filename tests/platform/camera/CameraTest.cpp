/*
 * Checks the camera's mapping between pixels, rays and world points against values worked out by
 * hand. Pixels count from the lower left corner with y upwards, and depth runs along the view
 * direction. The fixture places one camera, not flagged main, in a fresh engine; the tests move
 * its node or change its settings and ask again. The matrices must agree with the same mapping,
 * and unusable settings must still give finite numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace {

using engine::Camera;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 90-degree camera on the default 720 x 1280 screen: tan(45) = 1, aspect 0.5625, so at
// depth d the screen spans x in [-0.5625 d, 0.5625 d] and y in [-d, d].
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = engine.CreateNode("Camera");
        camera = node->AddComponent<Camera>();
        camera->fieldOfView = 90;
        // Rays start on the near plane, so this value appears in the expected origins.
        camera->nearClip = 0.5f;
    }
    engine::Engine engine;
    engine::Node* node = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, RaysThroughScreenPoints) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec2 screen;
        Vec3 origin;
        Vec3 direction;
    };
    // The squared length is 0.5625 * 0.5625 + 1 + 1, about 2.316, so n is about 0.657.
    const float n = 1.0f / std::sqrt(0.5625f * 0.5625f + 2.0f);  // |(-0.5625, -1, 1)|
    // The corner (0, 0) at depth 0.5 lies at x = -0.5625 * 0.5 = -0.28125 and y = -0.5. A yaw of
    // 90 turns forward from +z to +x, which moves the origin from x = 1 to 1.5.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {360, 640}, {0, 0, 0.5f}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0}, {-0.28125f, -0.5f, 0.5f}, {-0.5625f * n, -n, n}},
        {{1, 2, 3}, {0, 90, 0}, {360, 640}, {1.5f, 2, 3}, {1, 0, 0}},
        {{0, 5, 0}, {90, 0, 0}, {360, 640}, {0, 4.5f, 0}, {0, -1, 0}},  // looking down
        {{0, 0, 0}, {0, 0, 0}, {360, 1280}, {0, 0.5f, 0.5f}, {0, std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const Case& c : cases) {
        node->SetLocalPosition(c.position);
        node->SetLocalRotation(Quat::Euler(c.euler));
        const engine::Ray ray = camera->ScreenPointToRay(c.screen);
        ExpectNear(ray.origin, c.origin);
        ExpectNear(ray.direction, c.direction);
    }
}

TEST_F(CameraTest, DepthPointsAndTheirScreenPositions) {
    struct Case {
        Vec3 screenAndDepth;
        Vec3 world;
    };
    node->SetLocalPosition({0, 1, -2});
    // The camera looks along +z from (0, 1, -2). The top right corner at depth 2 is x = 0.5625 * 2
    // = 1.125, y = 1 + 2 = 3 and z = -2 + 2 = 0. Pixel (540, 320) is halfway from the centre to
    // the right and bottom edges, so depth 1 gives x = 0.28125 and y = 1 - 0.5 = 0.5.
    const Case cases[] = {
        {{360, 640, 5}, {0, 1, 3}},
        {{720, 1280, 2}, {1.125f, 3, 0}},
        {{0, 640, 4}, {-2.25f, 1, 2}},
        {{540, 320, 1}, {0.28125f, 0.5f, -1}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->ScreenToWorldPoint(c.screenAndDepth), c.world);
        // The tolerance is wider because x and y are pixels here, with values up to 1280.
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screenAndDepth, 1e-2f);
    }
    // Behind the camera the depth is negative; in its own plane the result stays finite.
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, -3}).z, 0);
    // The depth is 0 at this point, so a bare perspective division would divide by zero.
    const Vec3 inPlane = camera->WorldToScreenPoint({1, 1, -2});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
    node->SetLocalPosition({2, -1, 4});
    node->SetLocalRotation(Quat::Euler(20, -35, 10));
    const engine::Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (Vec3 world : {Vec3{2, -1, 9}, Vec3{0, 0, 10}, Vec3{3, 1, 6}}) {
        const Vec3 ndc = viewProjection.ProjectPoint(world);
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // Normalised coordinates run from -1 to 1, so 0 maps to the middle pixel, 360 across and
        // 640 up.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 720, screen.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1280, screen.y, 0.05f);
    }
}

TEST_F(CameraTest, TargetImageSetsTheAspectAndPixelSpace) {
    engine::RenderTarget target{100, 100, nullptr};
    camera->targetTexture = &target;
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    const float n = 1.0f / std::sqrt(3.0f);
    // At aspect 1 and 90 degrees the corner at depth 1 is (1, 1, 1), whose length is the root of
    // 3.
    ExpectNear(camera->ScreenPointToRay({100, 100}).direction, {n, n, n});
    // The screen's new size must not show while a target is set; once the target is cleared, 200
    // by 100 gives 2.
    engine::Screen::Of(engine).SetSize(200, 100);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    camera->targetTexture = nullptr;
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST_F(CameraTest, UnusableClipValuesGiveFiniteResults) {
    // The tangent of half the angle is 0 at 0 degrees and unbounded at 180, and NaN fails every
    // comparison, so a simple range test can let it through.
    for (float fov : {0.0f, 180.0f, -5.0f, NAN}) {
        camera->fieldOfView = fov;
        camera->nearClip = 0;
        camera->farClip = -1;
        const engine::Ray ray = camera->ScreenPointToRay({10, 10});
        const engine::Mat4 projection = camera->ProjectionMatrix();
        EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y));
        for (float v : projection.m)
            EXPECT_TRUE(std::isfinite(v)) << "fov " << fov;
    }
}

TEST_F(CameraTest, MainIsTheLiveCameraFlaggedMain) {
    // The fixture's camera exists but is not flagged, and Main does not fall back on it.
    EXPECT_EQ(Camera::Main(engine), nullptr);
    engine::Node* other = engine.CreateNode("Main");
    Camera* main = other->AddComponent<Camera>();
    main->isMain = true;
    EXPECT_EQ(Camera::Main(engine), main);
    EXPECT_EQ(Camera::All(engine).size(), 2u);
    // The flag stays set; the inactive node alone takes the camera out of the running.
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
