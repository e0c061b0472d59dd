#include <gtest/gtest.h>

#include <memory>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

// The real bar from the first customer's one-shot order: the station as the finished payment
// leaves it, then the player picks, tilts and pours through the pointer.
class OneShotBarTest : public BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        StartDay();
        ASSERT_TRUE(RunUntil(
            [] {
                return game::CanvasController::Instance->speechBubbleDrinkText->GetNode()
                    .Parent()
                    ->ActiveInHierarchy();
            },
            60 * 30));
        ASSERT_EQ(GameManager::currentCustomer->sipiciesID, 0);
        // What the completed card swipe does for a one-shot order.
        game::MainCameraController::animName = "OneShotCounterAnim";
        game::MainCameraController::ProcessAnimation();
        StationNode().SetActive(true);
        Station().EnableBottleEffector();
        ASSERT_TRUE(RunUntil([&] { return !CameraClips().IsPlaying(); }, 300));
    }

    game::OneShotDrinkCounter& Station() const { return *game::OneShotDrinkCounter::Instance; }
    Node& StationNode() const { return Station().GetNode(); }
    int32_t DrinkID() const { return GameManager::currentCustomer->drinkID; }
    Node& OrderBottle() const { return *StationNode().Child(1)->Child(DrinkID()); }
    Node& Glass() const { return *StationNode().Child(2)->Child(0); }
    Node& Stream() const { return *OrderBottle().Child(2)->Child(0); }
    engine::ClipPlayer& CameraClips() const {
        return *game::MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
    }
    Vec2 OnScreen(const Node& node) const {
        return driver->ScreenPoint(node.WorldPosition()).value();
    }
    // The world end of the stream away from the bottle's mouth.
    static Vec3 StreamEnd(const Node& stream) {
        return stream.WorldMatrix().TransformPoint({4.8f, 0, 0});
    }
    // Picks the highlighted bottle and waits for it and the camera to arrive.
    void PickBottle() {
        driver->Tap(OnScreen(OrderBottle()));
        ASSERT_TRUE(RunUntil(
            [&] {
                return !CameraClips().IsPlaying() &&
                       !OrderBottle().GetComponent<engine::ClipPlayer>()->IsPlaying();
            },
            120));
    }
};

TEST_F(OneShotBarTest, HighlightedBottleIsPickedAndTiltedThenFillsTheGlassInItsColour) {
    EXPECT_TRUE(OrderBottle().Child(1)->ActiveSelf());
    EXPECT_EQ(game::CanvasController::targetBottleName, OrderBottle().Name());
    // A press on another bottle picks nothing.
    Node& other = *StationNode().Child(1)->Child((DrinkID() + 1) % 3);
    driver->Tap(OnScreen(other));
    EXPECT_FALSE(game::BottleRotator::Instance->GetNode().ActiveSelf());

    PickBottle();
    EXPECT_FALSE(OrderBottle().Child(1)->ActiveSelf());
    EXPECT_FALSE(game::CanvasController::bottleRaycaster->ActiveSelf());
    EXPECT_TRUE(game::BottleRotator::Instance->GetNode().ActiveSelf());

    TiltUntilPouring();
    EXPECT_EQ(OrderBottle().LocalRotation(), engine::Quat::Euler(110, 0, 0));
    EXPECT_TRUE(Stream().ActiveSelf());

    // While the stream stands it falls from the bottle into the glass.
    auto& controller = *StationNode().GetComponent<game::BottleController>();
    ASSERT_TRUE(RunUntil([&] { return controller.fill; }, 120));
    const Vec3 end = StreamEnd(Stream());
    const Vec3 glass = Glass().WorldPosition();
    EXPECT_LT(engine::Length(Vec3{end.x - glass.x, 0, end.z - glass.z}), 0.03f);
    EXPECT_GT(end.y, glass.y);
    EXPECT_LT(end.y, glass.y + 0.09f);

    ASSERT_TRUE(RunUntil([&] { return !controller.Enabled(); }, 600));
    EXPECT_EQ(Glass().Child(0)->LocalPosition(), (Vec3{0, 0, 0}));
    const engine::Rgba color = controller.liquidColors.at(DrinkID());
    EXPECT_EQ(Glass().Child(1)->GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor(
                  "Color_DEFCB99C"),
              color);
    EXPECT_FALSE(Stream().ActiveSelf());

    // The bottle goes back to its place and the ice step opens.
    EXPECT_TRUE(OrderBottle().GetComponent<engine::ClipPlayer>()->IsPlaying(
        Station().bottlesGoBackAnimNames.at(DrinkID())));
    EXPECT_TRUE(game::CanvasController::Instance->GetNode().Child(3)->ActiveSelf());
    EXPECT_TRUE(Glass().Child(2)->ActiveSelf());
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 4);
}

// Dragged off the screen and lifted there, an unfinished tilt still springs back.
TEST_F(OneShotBarTest, AnUnfinishedTiltSpringsBackWhereverTheFingerLifts) {
    PickBottle();
    const engine::Quat start = game::BottleRotator::Instance->startRot;
    const Vec2 screen = engine::Screen::Of(*engine).Size();
    Vec2 at{screen.x / 2, screen.y * 0.7f};
    driver->Press(at);
    driver->Frames();
    for (int i = 0; i < 10; ++i) {
        at.y -= 3;
        driver->MoveTo(at);
        driver->Frames();
    }
    const engine::Quat tilted = OrderBottle().LocalRotation();
    EXPECT_GT(engine::Angle(engine::Normalized(start), tilted), 2.0f);
    // Off the screen the control is left: the tilt stops where it is.
    const Vec2 off{-20, at.y};
    driver->MoveTo(off);
    driver->Frames();
    EXPECT_FALSE(game::BottleRotator::Instance->m_Rotatable);
    EXPECT_EQ(OrderBottle().LocalRotation(), tilted);
    driver->Release(off);
    driver->Frames();
    EXPECT_EQ(OrderBottle().LocalRotation(), start);
    EXPECT_TRUE(game::BottleRotator::Instance->GetNode().ActiveSelf());
    EXPECT_FALSE(Stream().ActiveSelf());
}

}  // namespace
