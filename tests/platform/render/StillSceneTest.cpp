#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/StillScene.h"

namespace {

// A room, a clock whose look follows the time, and a camera that may pan.
class StillSceneTest : public ::testing::Test {
protected:
    engine::FrameList Frame(float cameraX) {
        engine::FrameList f;
        f.width = f.height = 100;
        f.camera.view = engine::Mat4::Trs({cameraX, 0, 0}, engine::Quat{0, 0, 0, 1}, {1, 1, 1});
        engine::MeshDraw room{&roomSource, &mesh, engine::Mat4::Identity(), &material, {}, true, 0};
        engine::MeshDraw clock = room;
        clock.source = &clockSource;
        f.opaque = {room, clock};
        return f;
    }
    void Update(const engine::FrameList& f) {
        still.Update(f, engine::Mat4::Identity(), {},
                     [this](const engine::MeshDraw& d) { return d.source != &clockSource; });
    }

    engine::Mesh mesh = engine::shapes::Box();
    engine::Material material;
    int roomSource = 0, clockSource = 0;
    engine::StillScene still{0.01f};
};

TEST_F(StillSceneTest, WhatStandsStillUnderASteadyViewIsDrawnOnce) {
    int drawn = 0;
    engine::FrameList f = Frame(0);
    for (uint32_t i = 0; i < 3 * engine::StillScene::kStillFrames; ++i) {
        Update(f);
        drawn += still.Changed() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(still.Still().size(), 1u);
    EXPECT_EQ(still.Still()[0]->source, &roomSource);
    ASSERT_EQ(still.Rest().size(), 1u);
    EXPECT_EQ(still.Rest()[0]->source, &clockSource);  // it looks different every frame

    // A colour change draws the image again once the room has stood still again.
    material.SetColor("_MainColor", {1, 0, 0, 1});
    drawn = 0;
    for (uint32_t i = 0; i < 2 * engine::StillScene::kStillFrames; ++i) {
        Update(f);
        drawn += still.Changed() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 1);
    material.SetColor("_MainColor", {1, 0, 0, 1});  // the same colour again: no change
    Update(f);
    EXPECT_FALSE(still.Changed());
    EXPECT_EQ(still.Still().size(), 1u);
}

// A panning camera would have the image drawn again every frame: nothing is still meanwhile.
TEST_F(StillSceneTest, APanningViewKeepsEverythingInTheRest) {
    for (uint32_t i = 0; i < 3 * engine::StillScene::kStillFrames; ++i) {
        Update(Frame(0.01f * static_cast<float>(i)));
        ASSERT_TRUE(still.Still().empty()) << i;
        ASSERT_FALSE(still.Changed());
    }
}

// Under a steady view the picture may change only where the clock is, and where a transparent
// pane is while it changes; a panning view changes all of it.
TEST_F(StillSceneTest, OnlyWhatIsNotStillChangesThePicture) {
    engine::FrameList f = Frame(0);
    for (uint32_t i = 0; i < 2 * engine::StillScene::kStillFrames; ++i)
        Update(f);
    ASSERT_FALSE(still.ChangedWhole());
    ASSERT_EQ(still.Changes().size(), 1u);
    const engine::Rect clock = still.Changes()[0];  // the unit box through an identity camera
    EXPECT_FLOAT_EQ(clock.x, -0.5f);
    EXPECT_FLOAT_EQ(clock.width, 1.0f);

    int paneSource = 0;
    engine::MeshDraw pane = f.opaque[0];
    pane.source = &paneSource;
    pane.world = engine::Mat4::Trs({0, 0, 0}, engine::Quat{0, 0, 0, 1}, {0.4f, 0.4f, 0.4f});
    f.transparent = {pane};
    Update(f);
    ASSERT_EQ(still.Changes().size(), 2u);
    EXPECT_FLOAT_EQ(still.Changes()[0].width, 0.4f);  // the pane, then the clock
    Update(f);
    EXPECT_EQ(still.Changes().size(), 1u);  // as it was: only the clock
    // A second pane that moves: where it is and where it was, and nothing of the first.
    int movingSource = 0;
    pane.source = &movingSource;
    f.transparent.push_back(pane);
    Update(f);
    f.transparent[1].world =
        engine::Mat4::Trs({0.2f, 0, 0}, engine::Quat{0, 0, 0, 1}, {0.4f, 0.4f, 0.4f});
    Update(f);
    ASSERT_EQ(still.Changes().size(), 3u);
    EXPECT_FLOAT_EQ(still.Changes()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(still.Changes()[1].x, -0.2f);

    Update(Frame(0.1f));
    EXPECT_TRUE(still.ChangedWhole());
}

// A light falling at 45 degrees past a customer onto the floor; a long shelf above them is
// nearer the light along the customer's column (though not over its whole length): only the
// floor is drawn again over the copy, and only around the shadow.
TEST(StillSceneShadeTest, AMovingShadowIsDrawnAgainOnlyWhereItCanFall) {
    engine::Mesh box = engine::shapes::Box();
    engine::Material material;
    int floorSource = 0, shelfSource = 0, customerSource = 0;
    auto at = [](engine::Vec3 position, engine::Vec3 size) {
        return engine::Mat4::Trs(position, engine::Quat{0, 0, 0, 1}, size);
    };
    engine::FrameList f;
    f.width = f.height = 100;
    f.camera.view = engine::Inverse(at({0, 2, -8}, {1, 1, 1}));
    f.camera.projection = engine::Mat4::Perspective(60, 1, 0.1f, 50);
    f.opaque = {{&floorSource, &box, at({0, -0.05f, 0}, {10, 0.1f, 10}), &material, {}, true, 0},
                {&shelfSource, &box, at({0, 1.6f, 0}, {10, 0.2f, 0.2f}), &material, {}, true, 0}};
    const engine::MeshDraw customer{
        &customerSource, &box, at({2, 0.5f, 0}, {0.2f, 1, 0.2f}), &material, {}, true, 0};
    const engine::Vec3 down = engine::Normalized(engine::Vec3{1, -1, 0});
    const engine::Mat4 light = engine::ShadowRegion{down, {-8, -8, -8}, {8, 8, 8}}.Matrix();
    engine::StillScene still(0.01f);
    for (uint32_t i = 0; i <= engine::StillScene::kStillFrames; ++i)
        still.Update(f, light, {&customer}, [](const engine::MeshDraw&) { return true; });
    ASSERT_EQ(still.Still().size(), 2u);
    ASSERT_EQ(still.Shade().size(), 1u);
    const engine::StillScene::Shaded& shaded = still.Shade()[0];
    EXPECT_EQ(shaded.draw->source, &floorSource);
    // The shadow lies right of the customer's foot (x 2), on a floor that spans the picture.
    const engine::Mat4 viewProjection = f.camera.projection * f.camera.view;
    const engine::Vec3 foot = viewProjection.ProjectPoint({2, 0, 0});
    EXPECT_LE(shaded.lo.x, foot.x);
    EXPECT_GT(shaded.lo.x, -0.9f);
    EXPECT_LT(shaded.hi.x - shaded.lo.x, 1.0f);
}

}  // namespace
