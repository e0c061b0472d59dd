#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/render/Mesh.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/SteadyShadowFit.h"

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

    // The tight fit's matrix.
    std::optional<Mat4> Fitted() const {
        std::optional<engine::ShadowRegion> region = engine::FitShadowRegion(frame);
        if (!region) return std::nullopt;
        return region->Matrix();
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
    auto alone = Fitted();
    ASSERT_TRUE(alone);
    AddUnseenCaster({0, -1, -16}, 2);  // a station parked behind the camera
    auto withParked = Fitted();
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
    auto map = Fitted();
    ASSERT_TRUE(map);
    EXPECT_TRUE(Inside(*map, lamp, 0.5f));
    EXPECT_TRUE(Inside(*map, {0, -1, 4}, 1));
}

TEST_F(ShadowFitTest, ClipsASeenFloorToTheViewAndGivesNothingWithoutAView) {
    EXPECT_FALSE(Fitted());  // nothing in view: no map
    AddUnseenCaster({0, -1, -16}, 2);
    EXPECT_FALSE(Fitted());
    AddSeen({0, -1, 4}, 1);
    auto small = Fitted();
    AddSeen({0, -60, 4}, 100);  // a floor reaching far beyond the view on every side
    auto withFloor = Fitted();
    ASSERT_TRUE(small && withFloor);
    // The map covers what the frustum sees of the floor, not the part behind the camera.
    EXPECT_TRUE(Inside(*withFloor, {0, -1, 4}, 1));
    Vec3 behind = withFloor->ProjectPoint({0, -10.5f, -40});
    EXPECT_TRUE(std::abs(behind.x) > 1 || std::abs(behind.y) > 1) << behind.x << " " << behind.y;
}

// A box walking to the right across a still one, a frame at a time.
class SteadyShadowFitTest : public ShadowFitTest {
protected:
    SteadyShadowFitTest() {
        AddSeen({0, -1, 4}, 1);
        AddSeen(walker, 0.5f);
    }
    void Step(Vec3 by) {
        walker = walker + by;
        frame.opaque[1].world = frame.shadowCasters[1].world = Draw(walker, 0.5f).world;
    }

    engine::SteadyShadowFit fit;
    Vec3 walker{1, -1, 4};
};

TEST_F(SteadyShadowFitTest, AMovingCasterKeepsTheMapUntilItLeavesTheSlack) {
    auto first = fit.Fit(frame);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, *Fitted());  // from the start: tight
    int refits = 0;
    Mat4 last = *first;
    for (int i = 0; i < 10; ++i) {
        Step({0.01f, 0, 0});
        Mat4 now = *fit.Fit(frame);
        refits += !(now == last);
        last = now;
        EXPECT_TRUE(Inside(now, walker, 0.5f)) << i;
        EXPECT_TRUE(Inside(now, {0, -1, 4}, 1)) << i;
    }
    // The tight fit changed every frame; the kept one once, taking slack for the rest.
    EXPECT_EQ(refits, 1);
}

TEST_F(SteadyShadowFitTest, AViewAtRestIsFittedTightAgain) {
    fit.Fit(frame);
    Step({0.05f, 0, 0});
    Mat4 moved = *fit.Fit(frame);
    ASSERT_FALSE(moved == *Fitted());  // with slack
    for (int i = 0; i < engine::SteadyShadowFit::kRestFrames; ++i)
        fit.Fit(frame);
    EXPECT_EQ(*fit.Fit(frame), *Fitted());
}

TEST_F(SteadyShadowFitTest, AMuchSmallerViewOrATurnedLightRefitsAtOnce) {
    fit.Fit(frame);
    Step({3, 0, 0});
    fit.Fit(frame);  // kept wide, with slack
    Step({-3, 0, 0});
    auto back = fit.Fit(frame);
    // Back where it started: the region it needs is far narrower than the kept one.
    Vec3 a = back->ProjectPoint({-0.5f, -1, 4}), b = back->ProjectPoint({0.5f, -1, 4});
    EXPECT_GT(engine::Length(b - a), 0.3f);
    // A light turned the other way sees the boxes from elsewhere: a kept region is no use.
    frame.light.keyDirection = engine::Normalized(Vec3{-0.6f, -1, -0.4f});
    auto turned = fit.Fit(frame);
    EXPECT_TRUE(Inside(*turned, walker, 0.5f));
    EXPECT_TRUE(Inside(*turned, {0, -1, 4}, 1));
    frame.opaque.clear();
    EXPECT_FALSE(fit.Fit(frame));
}

}  // namespace
