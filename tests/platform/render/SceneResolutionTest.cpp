/*
 * Checks how the 3D scene's size is chosen from a pixel budget and how slow frames lower that
 * budget. SetBudget comes first, then SceneSize scales a screen to fit. Observe takes frame times,
 * and a full window of them can reduce the share reported by Lowered(), which SceneSize then
 * applies.
 */
#include <gtest/gtest.h>

#include "platform/render/SceneResolution.h"

namespace {

struct SizeCase {
    int64_t budget;
    int width, height;
    int sceneWidth, sceneHeight;
};

TEST(SceneResolutionTest, SceneKeepsTheScreensProportionsWithinTheBudget) {
    // Both sides shrink by sqrt(budget / pixels): 100 of 1,000,000 gives 0.01, so 1000 becomes 10.
    // In the last case 10 * 0.01 would be 0 and is raised to 1, even though 10 x 1 exceeds the
    // budget of 1.
    const SizeCase cases[] = {
        {0, 1170, 2532, 1170, 2532},                                           // no budget
        {engine::SceneResolution::PhoneBudget(390, 844), 390, 844, 390, 844},  // ratio 1: all of it
        {engine::SceneResolution::PhoneBudget(390, 844), 1170, 2532, 487, 1054},  // ratio 3
        {100, 1000, 1000, 10, 10},
        {1, 1000, 10, 10, 1},  // never below a pixel
    };
    for (const SizeCase& c : cases) {
        engine::SceneResolution resolution;
        resolution.SetBudget(c.budget);
        int w = 0, h = 0;
        resolution.SceneSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.sceneWidth) << c.budget << " " << c.width << "x" << c.height;
        EXPECT_EQ(h, c.sceneHeight) << c.budget << " " << c.width << "x" << c.height;
    }
}

// One window of frames of the given length, one of them a long stall (a scene loading).
void Frames(engine::SceneResolution& resolution, float seconds) {
    for (int i = 0; i < engine::SceneResolution::kWindow; ++i)
        resolution.Observe(i == 3 ? 0.33f : seconds);
}

TEST(SceneResolutionTest, LongFramesLowerTheBudgetDownToAFloorAndStallsDoNot) {
    engine::SceneResolution resolution;
    resolution.SetBudget(1000000);
    Frames(resolution, 1.0f / 60);
    EXPECT_FLOAT_EQ(resolution.Lowered(), 1);
    Frames(resolution, 1.0f / 30);
    EXPECT_FLOAT_EQ(resolution.Lowered(), 0.8f);
    int w = 0, h = 0;
    resolution.SceneSize(1000, 1000, w, h);
    // 1000 * sqrt(0.8) = 894.4, cut to a whole pixel.
    EXPECT_EQ(w, 894);
    Frames(resolution, 1.0f / 20);  // far too long: a bigger step
    // 0.8 * 0.6 = 0.48; another such step would give 0.288, so the floor of 0.4 holds from then
    // on.
    EXPECT_FLOAT_EQ(resolution.Lowered(), 0.48f);
    for (int i = 0; i < 5; ++i)
        Frames(resolution, 1.0f / 20);
    EXPECT_FLOAT_EQ(resolution.Lowered(), 0.4f);
}

}  // namespace
