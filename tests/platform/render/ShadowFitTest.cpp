#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"
#include "platform/render/ShadowFit.h"

namespace {

using engine::Mat4;
using engine::MeshDraw;
using engine::Vec3;

// A camera at the origin looking along +Z, the key light coming down at a slant.
class ShadowFitTest : public ::testing::Test {
protected:
    ShadowFitTest() {
        frame.camera.projection = Mat4::Perspective(60, 9.0f / 16, 0.1f, 100);
        frame.light.keyDirection = engine::Normalized(Vec3{0.3f, -1, 0.4f});
    }

    MeshDraw Draw(Vec3 position, float size) const {
        return {this,
                &box,
                Mat4::Trs(position, {0, 0, 0, 1}, {size, size, size}),
                nullptr,
                {0, 0, 0, std::numeric_limits<float>::infinity()},
                true,
                position.z};
    }
    void AddSeen(Vec3 position, float size) {
        frame.opaque.push_back(Draw(position, size));
        frame.shadowCasters.push_back(Draw(position, size));
    }
    void AddUnseenCaster(Vec3 position, float size) {
        frame.shadowCasters.push_back(Draw(position, size));
    }

    // Whether every corner of the box lands inside the map (x, y and depth).
    static bool Inside(const Mat4& map, Vec3 position, float size) {
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p = position + Vec3{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                     corner & 4 ? 0.5f : -0.5f} *
                                    size;
            Vec3 c = map.ProjectPoint(p);
            if (c.x < -1 || c.x > 1 || c.y < -1 || c.y > 1 || c.z < -1 || c.z > 1) return false;
        }
        return true;
    }

    engine::Mesh box = engine::shapes::Box();
    engine::FrameList frame;
};

TEST_F(ShadowFitTest, FitsWhatIsSeenNotCastersParkedFarAway) {
    AddSeen({0, -1, 4}, 1);
    AddSeen({0.5f, -1.5f, 5}, 2);
    auto alone = engine::FitShadowMap(frame);
    ASSERT_TRUE(alone);
    AddUnseenCaster({0, -1, -16}, 2);  // a station parked behind the camera
    auto withParked = engine::FitShadowMap(frame);
    ASSERT_TRUE(withParked);
    EXPECT_TRUE(Inside(*withParked, {0, -1, 4}, 1));
    EXPECT_TRUE(Inside(*withParked, {0.5f, -1.5f, 5}, 2));
    EXPECT_FALSE(Inside(*withParked, {0, -1, -16}, 2));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(withParked->m[i], alone->m[i], 1e-5f) << i;
    // The seen boxes fill the map instead of a corner of it: a unit of the scene spans a
    // good part of it.
    Vec3 a = withParked->ProjectPoint({-0.5f, -1, 4}), b = withParked->ProjectPoint({0.5f, -1, 4});
    EXPECT_GT(engine::Length(b - a), 0.3f);
}

TEST_F(ShadowFitTest, ReachesBackToCastersBetweenTheLightAndWhatIsSeen) {
    AddSeen({0, -1, 4}, 1);
    // Out of view above the camera, straight up the light's path from the seen box.
    Vec3 lamp = Vec3{0, -1, 4} - frame.light.keyDirection * 6;
    AddUnseenCaster(lamp, 0.5f);
    auto map = engine::FitShadowMap(frame);
    ASSERT_TRUE(map);
    EXPECT_TRUE(Inside(*map, lamp, 0.5f));
    EXPECT_TRUE(Inside(*map, {0, -1, 4}, 1));
}

TEST_F(ShadowFitTest, ClipsASeenFloorToTheViewAndGivesNothingWithoutAView) {
    EXPECT_FALSE(engine::FitShadowMap(frame));  // nothing in view: no map
    AddUnseenCaster({0, -1, -16}, 2);
    EXPECT_FALSE(engine::FitShadowMap(frame));
    AddSeen({0, -1, 4}, 1);
    auto small = engine::FitShadowMap(frame);
    AddSeen({0, -60, 4}, 100);  // a floor reaching far beyond the view on every side
    auto withFloor = engine::FitShadowMap(frame);
    ASSERT_TRUE(small && withFloor);
    // The map covers what the frustum sees of the floor, not the part behind the camera.
    EXPECT_TRUE(Inside(*withFloor, {0, -1, 4}, 1));
    Vec3 behind = withFloor->ProjectPoint({0, -10.5f, -40});
    EXPECT_TRUE(std::abs(behind.x) > 1 || std::abs(behind.y) > 1) << behind.x << " " << behind.y;
}

}  // namespace
