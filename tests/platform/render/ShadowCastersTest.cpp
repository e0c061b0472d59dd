/*
 * Feeds the shadow caster tracker one frame after another and checks how it splits the draws into
 * settled and moving ones. A caster counts as settled once it has kept its place for a number of
 * updates, and its depth then needs redrawing only when the settled set or the light changes.
 * Update must run before the queries, which describe the latest call.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/ShadowCasters.h"

namespace {

// A room that stands still and a customer that moves every frame.
class ShadowCastersTest : public ::testing::Test {
protected:
    std::vector<engine::MeshDraw> Frame(float customerX) {
        // Both draws share one mesh, so only the source pointer tells them apart from frame to
        // frame. Just the addresses of the two ints matter, not their values.
        engine::MeshDraw room{&roomSource, &mesh, engine::Mat4::Identity(), nullptr, {}, true, 0};
        engine::MeshDraw customer = room;
        customer.source = &customerSource;
        customer.world = engine::Mat4::Trs({customerX, 0, 0}, engine::Quat{0, 0, 0, 1}, {1, 1, 1});
        return {room, customer};
    }

    engine::Mesh mesh = engine::shapes::Box();
    int roomSource = 0, customerSource = 0;
    engine::ShadowCasters casters;
    engine::Mat4 light = engine::Mat4::Identity();
};

TEST_F(ShadowCastersTest, WhatStandsStillSettlesAndIsDrawnOnce) {
    int settledDraws = 0;
    // Kept outside the loop because the last frame is passed in again below, with the customer
    // standing where it was.
    std::vector<engine::MeshDraw> frame;
    for (uint32_t i = 0; i <= engine::ShadowCasters::kSettleFrames + 5; ++i) {
        frame = Frame(static_cast<float>(i));
        casters.Update(frame, light);
        EXPECT_TRUE(casters.AnythingChanged());
        settledDraws += casters.SettledChanged() ? 1 : 0;
    }
    ASSERT_EQ(casters.Settled().size(), 1u);
    EXPECT_EQ(casters.Settled()[0]->source, &roomSource);
    ASSERT_EQ(casters.Moving().size(), 1u);
    EXPECT_EQ(casters.Moving()[0]->source, &customerSource);
    EXPECT_EQ(settledDraws, 2);  // the first frame (none settled) and when the room settled

    // The customer stops: nothing changes; the light turns: the settled depth is redrawn.
    casters.Update(frame, light);
    EXPECT_FALSE(casters.AnythingChanged());
    // No caster has moved since the last update, so only the changed light matrix can cause the
    // redraw.
    casters.Update(frame, engine::Mat4::Trs({0, 1, 0}, engine::Quat{0, 0, 0, 1}, {1, 1, 1}));
    EXPECT_TRUE(casters.SettledChanged());
}

TEST_F(ShadowCastersTest, ASettledCasterThatMovesIsMovingAgain) {
    // The customer stays at 0 here, so both casters settle.
    std::vector<engine::MeshDraw> frame = Frame(0);
    for (uint32_t i = 0; i <= engine::ShadowCasters::kSettleFrames; ++i)
        casters.Update(frame, light);
    ASSERT_EQ(casters.Settled().size(), 2u);
    frame[0].world = engine::Mat4::Trs({0, 0, 1}, engine::Quat{0, 0, 0, 1}, {1, 1, 1});
    casters.Update(frame, light);
    // The room has to leave the settled depth, which is therefore redrawn without it, while the
    // customer stays settled.
    EXPECT_TRUE(casters.SettledChanged());
    ASSERT_EQ(casters.Moving().size(), 1u);
    EXPECT_EQ(casters.Moving()[0]->source, &roomSource);
}

}  // namespace
