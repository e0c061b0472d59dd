#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TempAssets.h"

using engine::Vec2;
using game::Tutorial;
using game::TutorialCanvasContoller;

namespace {

constexpr float kFrame = 1.0f / 60;

int Frames(float seconds) {
    return static_cast<int>(std::lround(seconds / kFrame));
}

float Gap(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A tutorial canvas with its hand (child 0) and a table of one hint of each motion type.
class TutorialHandTest : public ::testing::Test {
protected:
    enum Id { kLinearId, kCircularId, kSwingId, kSingleTouchId, kFastLinearId };

    void SetUp() override {
        game::GameManager::gameplayData = &data;
        data.day = 1;
        canvas = engine.CreateNode("Tutorial");
        canvas->AddComponent<engine::RectTransform>();
        handNode = engine.CreateNode("Hand", canvas);
        handNode->SetActive(false);
        hand = handNode->AddComponent<engine::RectTransform>();
        tutorial = canvas->AddComponent<TutorialCanvasContoller>();
        tutorial->allTutorials = {
            Hint(Tutorial::kLinear, {0, 0}, {0, -300}, 600),
            Hint(Tutorial::kCircular, {0, 0}, {100, 0}, 300),
            Hint(Tutorial::kSwing, {50, 50}, {50, 150}, 400),
            Hint(Tutorial::kSingleTouch, {-200, 30}, {-200, 30}, 0),
            Hint(Tutorial::kLinear, {0, 0}, {100, 0}, 3000),  // 50 units a frame
        };
    }
    void TearDown() override { game::GameManager::gameplayData = nullptr; }

    static Tutorial Hint(int32_t type, Vec2 from, Vec2 to, float speed) {
        Tutorial t;
        t.TutorialType = type;
        t.handStartPos = from;
        t.handEndPos = to;
        t.handMoveSpeed = speed;
        return t;
    }
    void Show(int id) {
        tutorial->tutorialID = id;
        tutorial->EnableTutorial();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(kFrame);
    }
    Vec2 At() const { return hand->AnchoredPosition(); }
    bool Shown() const { return handNode->ActiveInHierarchy(); }

    TempAssets assets;
    engine::Engine engine{engine::EngineOptions{.assetRoot = assets.Root()}};
    game::GameplayData data;
    engine::Node* canvas = nullptr;
    engine::Node* handNode = nullptr;
    engine::RectTransform* hand = nullptr;
    TutorialCanvasContoller* tutorial = nullptr;
};

TEST_F(TutorialHandTest, NothingShowsBeforeTheFirstHint) {
    EXPECT_EQ(TutorialCanvasContoller::Instance, tutorial);
    EXPECT_EQ(tutorial->hand, hand);
    EXPECT_FALSE(tutorial->Enabled());
    Run(30);
    EXPECT_FALSE(Shown());
    // Breaking off a tutorial that never started only hides the hand again.
    tutorial->BreakTutorial();
    Run(2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tutorial->Enabled());
}

// Days 1 and 2 show the hand at once; from day 3 it waits 5 s, hidden at the start point,
// and a step done within those 5 s never shows it.
TEST_F(TutorialHandTest, TheDayDecidesWhenTheHandShows) {
    struct Case {
        int32_t day;
        bool atOnce;
    };
    for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{40, false}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        data.day = c.day;
        Show(kLinearId);
        EXPECT_EQ(Shown(), c.atOnce);
        Run(Frames(4.9f));
        EXPECT_EQ(Shown(), c.atOnce);
        if (!c.atOnce) {
            EXPECT_EQ(At(), (Vec2{0, 0}));
            Run(Frames(0.2f));
            EXPECT_TRUE(Shown());
            const Vec2 shownAt = At();
            Run(1);
            EXPECT_LT(At().y, shownAt.y);  // moves from the next frame on
        }
        tutorial->BreakTutorial();
        EXPECT_FALSE(Shown());

        Show(kLinearId);
        Run(Frames(4.5f));
        tutorial->BreakTutorial();
        Run(Frames(2));
        EXPECT_FALSE(Shown());
        tutorial->BreakTutorial();
    }
}

// Where each motion type takes the hand between its two points.
TEST_F(TutorialHandTest, EachMotionTypeKeepsToItsPath) {
    // Linear: from the start towards the end, back to the start within 20 units of it.
    Show(kLinearId);
    float lowest = 0;
    int returns = 0;
    Vec2 before = At();
    for (int i = 0; i < Frames(3); ++i) {
        Run(1);
        EXPECT_EQ(At().x, 0);
        lowest = std::min(lowest, At().y);
        returns += At().y > before.y ? 1 : 0;
        before = At();
    }
    // 10 units a frame: the frame that reaches -280 (20 short of the end) sends it back.
    EXPECT_GE(returns, 5);
    EXPECT_NEAR(lowest, -270, 0.01f);
    tutorial->BreakTutorial();

    // Circular: a closed loop every 120 frames, 2 x 300 units around at 60 frames a second.
    Show(kCircularId);
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        Run(1);
        farthest = std::max(farthest, Gap(At(), {0, 0}));
    }
    EXPECT_LT(Gap(At(), {0, 0}), 1.0f);
    EXPECT_NEAR(farthest, 600 / 3.14159265f, 2.0f);  // the loop's diameter
    tutorial->BreakTutorial();

    // Swing: about the start point, some 0.075 s x 400 = 30 units to either side; a leg ends
    // at the first frame past 0.15 s, so at 60 frames a second they come out a little long.
    Show(kSwingId);
    float low = 50, high = 50;
    for (int i = 0; i < Frames(2); ++i) {
        Run(1);
        EXPECT_EQ(At().x, 50);
        low = std::min(low, At().y);
        high = std::max(high, At().y);
    }
    EXPECT_GT(high, 70);
    EXPECT_LT(low, 30);
    EXPECT_NEAR(high - low, 60, 7);
    EXPECT_NEAR((high + low) / 2, 50, 7);
}

TEST_F(TutorialHandTest, ASingleTouchStandsAtItsPointAfterAWait) {
    struct Case {
        int32_t day;
        float wait;
    };
    for (Case c : {Case{1, 3.0f}, Case{3, 5.0f}}) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        data.day = c.day;
        Show(kSingleTouchId);
        Run(Frames(c.wait - 0.1f));
        EXPECT_FALSE(Shown());
        Run(Frames(0.2f));
        EXPECT_TRUE(Shown());
        EXPECT_EQ(At(), (Vec2{-200, 30}));
        Run(Frames(4));
        EXPECT_EQ(At(), (Vec2{-200, 30}));
        tutorial->BreakTutorial();
    }
}

// A linear hint goes back to its start from within 20 units of its end, and also from past
// it, where a long frame (more than 40 units a step) can carry it.
TEST_F(TutorialHandTest, ALinearHintReturnsFromNearOrPastItsEnd) {
    Show(kFastLinearId);
    Run(1);
    EXPECT_NEAR(At().x, 50, 1e-3f);
    Run(1);
    EXPECT_NEAR(At().x, 0, 1e-3f);  // reached 100, the end, and went back in that frame
    hand->SetAnchoredPosition({75, 0});
    Run(1);  // 125: 25 past the end
    EXPECT_NEAR(At().x, 0, 1e-3f);
    engine.RunFrame(1.0f / 3);  // a hitch: 1000 units in one step
    EXPECT_NEAR(At().x, 0, 1e-3f);
    Run(1);
    EXPECT_NEAR(At().x, 50, 1e-3f);
}

TEST_F(TutorialHandTest, EnablingAgainKeepsTheRunningHint) {
    Show(kLinearId);
    Run(10);
    const Vec2 at = At();
    Show(kSwingId);
    EXPECT_EQ(At(), at);
    Run(1);
    EXPECT_EQ(At().x, 0);
    EXPECT_LT(At().y, at.y);
    // After a break the next enabling takes the id written last.
    tutorial->BreakTutorial();
    tutorial->EnableTutorial();
    EXPECT_EQ(At(), (Vec2{50, 50}));
}

TEST_F(TutorialHandTest, AnOffsetMovesOnlyTheNextHint) {
    tutorial->handOffset = {330, 0};
    Show(kSwingId);
    EXPECT_EQ(At(), (Vec2{380, 50}));
    tutorial->BreakTutorial();
    Show(kSwingId);
    EXPECT_EQ(At(), (Vec2{50, 50}));
    // Meant for a hint that did not start (one was running): not kept for a later one.
    tutorial->handOffset = {330, 0};
    Show(kSwingId);
    tutorial->BreakTutorial();
    Show(kLinearId);
    EXPECT_EQ(At(), (Vec2{0, 0}));
}

// A hint on a target is measured from its centre and follows it; a target meant for a hint
// that did not start (one was running) is dropped.
TEST_F(TutorialHandTest, AHintOnATargetFollowsIt) {
    engine::Node* keyNode = engine.CreateNode("Key", canvas);
    auto* key = keyNode->AddComponent<engine::RectTransform>();
    key->SetAnchoredPosition({120, -80});
    tutorial->EnableTutorialOn(kSwingId, keyNode);
    EXPECT_EQ(At(), (Vec2{170, -30}));
    key->SetAnchoredPosition({-60, 40});
    Run(1);
    EXPECT_LT(Gap(At(), {-10, 90}), 400 * kFrame + 0.01f);  // one frame of the swing away
    engine::Node* elsewhere = engine.CreateNode("Elsewhere", canvas);
    elsewhere->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-400, -400});
    tutorial->EnableTutorialOn(kSwingId, elsewhere);
    Run(1);
    EXPECT_LT(Gap(At(), {-10, 90}), 2 * 400 * kFrame + 0.01f);
    tutorial->BreakTutorial();
    Show(kSwingId);
    EXPECT_EQ(At(), (Vec2{50, 50}));
}

// A held hand stays out of sight while its hint goes on: the delay runs out and the motion
// moves on while held; letting go shows it where it has got to, and a new hint starts let go.
TEST_F(TutorialHandTest, AHeldHandStaysHiddenWhileItsHintGoesOn) {
    data.day = 3;
    Show(kLinearId);
    tutorial->HoldHand(true);
    Run(Frames(5.5f));
    EXPECT_FALSE(Shown());
    EXPECT_NE(At(), (Vec2{0, 0}));
    tutorial->HoldHand(false);
    EXPECT_TRUE(Shown());
    tutorial->HoldHand(true);
    tutorial->BreakTutorial();
    data.day = 1;
    Show(kSwingId);
    EXPECT_TRUE(Shown());
}

// An id the table does not hold shows nothing rather than reading past the table.
TEST_F(TutorialHandTest, AnIdOutsideTheTableShowsNothing) {
    for (int id : {-1, 5, 1000}) {
        Show(id);
        Run(Frames(4));
        EXPECT_FALSE(Shown()) << id;
        tutorial->BreakTutorial();
    }
}

}  // namespace
