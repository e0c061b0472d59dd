/*
 * Steps the disco ball and logo animators in an otherwise empty engine, 1/60 s at a time, and
 * checks the picture or the direction after each step. The fixture's builders create a node
 * switched off, fill in the controller's fields and then switch it on, so activation starts from
 * the test's values. They leave the image or rectangle of the latest node in the fixture, where
 * the tests read the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/DiscoBallController.h"
#include "game/presentation/LogoController.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TempAssets.h"

using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

class AnimatorsTest : public ::testing::Test {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(kFrame);
    }
    // A disco ball with frames "f0".."f7", authored inactive like a panel's child.
    game::DiscoBallController* Ball(float animTime) {
        engine::Node* node = engine.CreateNode("DiscoBall");
        // The fields must be set while the node is off: activation already shows the first
        // picture, which the first test reads before running a frame.
        node->SetActive(false);
        image = node->AddComponent<engine::Image>();
        auto* ball = node->AddComponent<game::DiscoBallController>();
        for (int i = 0; i < 8; ++i)
            ball->allSprites.push_back("f" + std::to_string(i));
        ball->animTime = animTime;
        node->SetActive(true);
        return ball;
    }
    game::LogoController* Logo(Vec2 at, Vec2 bottomLeft, Vec2 topRight, float speed) {
        engine::Node* node = engine.CreateNode("Logo");
        node->SetActive(false);
        rect = node->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(at);
        auto* logo = node->AddComponent<game::LogoController>();
        logo->bottomLeft = bottomLeft;
        logo->topRight = topRight;
        logo->moveSpeed = speed;
        node->SetActive(true);
        return logo;
    }

    // Must stay above the engine, whose initializer reads the folder's root; members are built in
    // declaration order and destroyed in reverse.
    TempAssets assets;
    engine::Engine engine{engine::EngineOptions{.assetRoot = assets.Root()}};
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(AnimatorsTest, TheDiscoBallCyclesItsEightFrames) {
    Ball(0.105f);
    EXPECT_EQ(image->sprite, "f0");
    std::vector<std::string> shown;
    // Seven frames a picture make 17 switches in 119 frames, so 120 frames show 18 pictures,
    // ending on "f1". Carrying the leftover time over would give 19 switches.
    for (int i = 0; i < 60 * 2; ++i) {
        Run(1);
        if (shown.empty() || shown.back() != image->sprite) shown.push_back(image->sprite);
    }
    // 0.105 s a frame at 60 frames a second: the first frame past it switches and the time
    // left over is dropped, so each picture stays for 7 frames.
    const std::vector<std::string> expected = {"f0", "f1", "f2", "f3", "f4", "f5",
                                               "f6", "f7", "f0", "f1", "f2", "f3",
                                               "f4", "f5", "f6", "f7", "f0", "f1"};
    EXPECT_EQ(shown, expected);
    // Each activation starts again from frame 0.
    image->GetNode().SetActive(false);
    image->GetNode().SetActive(true);
    EXPECT_EQ(image->sprite, "f0");
    // Six frames are 0.1 s, still short of 0.105; the seventh reaches about 0.117.
    Run(6);
    EXPECT_EQ(image->sprite, "f0");
    Run(1);
    EXPECT_EQ(image->sprite, "f1");
}

TEST_F(AnimatorsTest, ADiscoBallWithoutFrameTimeSwitchesEveryFrame) {
    for (float animTime : {0.0f, -1.0f}) {
        Ball(animTime);
        for (int i = 1; i <= 10; ++i) {
            Run(1);
            // The index wraps, so step 8 is back at "f0" and step 10 shows "f2".
            EXPECT_EQ(image->sprite, "f" + std::to_string(i % 8)) << animTime;
        }
    }
}

// Starting up-right, the cycle up-left, down-left, down-right mirrors the bounce when the
// edges come right, top, left, bottom.
TEST_F(AnimatorsTest, TheLogoTurnsAtEachEdge) {
    // Going up-right from the centre, y meets its edge at 50 before x meets 100, yet the first
    // turn flips x. The logo therefore runs slightly past an edge until the next turn, which the 2
    // units of slack below allow for.
    game::LogoController* logo = Logo({0, 0}, {-100, -50}, {100, 50}, 60);
    EXPECT_EQ(logo->dir, (Vec2{1, 1}));
    std::vector<Vec2> turns;
    for (int i = 0; i < 60 * 20; ++i) {
        Run(1);
        // Sampled once a frame, so two turns within one frame would skip an entry and break the
        // comparison with the cycle.
        if (turns.empty() || turns.back() != logo->dir) turns.push_back(logo->dir);
        EXPECT_GE(rect->AnchoredPosition().x, -102);
        EXPECT_LE(rect->AnchoredPosition().x, 102);
        EXPECT_GE(rect->AnchoredPosition().y, -52);
        EXPECT_LE(rect->AnchoredPosition().y, 52);
    }
    ASSERT_GE(turns.size(), 5u);
    const std::vector<Vec2> cycle = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (size_t i = 0; i < turns.size(); ++i)
        EXPECT_EQ(turns[i], cycle[i % 4]) << i;
}

TEST_F(AnimatorsTest, TheLogoTurnsTwiceInACorner) {
    // One frame up-right from (99, 49) passes both the right and the top edge.
    game::LogoController* logo = Logo({99, 49}, {-100, -50}, {100, 50}, 60);
    Run(1);
    EXPECT_EQ(logo->dir, (Vec2{-1, -1}));
    // The direction (-1, -1) is at position 2 of the cycle, so the index is already one ahead of
    // it.
    EXPECT_EQ(logo->index, 3);
}

TEST_F(AnimatorsTest, ALogoWithoutARectangleTurnsTwiceEveryFrame) {
    game::LogoController* logo = Logo({0, 0}, {0, 0}, {0, 0}, 60);
    const std::vector<Vec2> cycle = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int frame = 1; frame <= 6; ++frame) {
        Run(1);
        // Two turns a frame leave only two directions to see: (-1, -1) after odd frames and (1, 1)
        // after even ones.
        EXPECT_EQ(logo->dir, cycle[static_cast<size_t>(2 * frame) % 4]) << frame;
    }
}

}  // namespace
