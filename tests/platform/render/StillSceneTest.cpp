#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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

}  // namespace
