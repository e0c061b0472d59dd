/*
 * Tests the camera's clips on the camera template alone, with an engine but no bar scene around
 * it. One test goes through MainCameraController, where a request is a clip name written to
 * animName followed by ProcessAnimation. The others mostly read the clips as data: they look one
 * up by name, apply its curves at the start or the end, and compare the resulting pose, or list
 * its events. Because the same camera node is posed again and again, a pose has to be copied
 * before the next one is applied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/MainCameraController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/FreshRun.h"

namespace {

using engine::Vec3;

// The camera template of the bar on its own: clips, player and director, without a scene.
class CameraClipTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use player
    // without checking it again.
    void SetUp() override {
        camera = engine.Instantiate(*engine.GetAssets().Load<engine::Template>("Bar/MainCamera"));
        player = camera->GetComponent<engine::ClipPlayer>();
        ASSERT_NE(player, nullptr);
    }

    const engine::Clip& ClipNamed(const std::string& name) const {
        const engine::Clip* clip = player->FindClip(name);
        EXPECT_NE(clip, nullptr) << name;
        return *clip;
    }
    // Poses the camera as the clip leaves it (or starts it), without firing its events.
    void PoseAt(const std::string& name, bool end) {
        // Applies the curves one by one at time 0 or at the clip's length. Whatever the clip has
        // no curve for keeps its value from the pose before.
        const engine::Clip& clip = ClipNamed(name);
        for (size_t i = 0; i < clip.Curves().size(); ++i)
            clip.ApplyCurve(i, *camera, end ? clip.Length() : 0.0f);
    }
    // The point must lie in front of the camera and strictly inside the screen. The z test is
    // needed because a point behind the camera can still project to x and y within the screen.
    // Objects standing in the way are not considered.
    bool InView(Vec3 world) {
        const Vec3 p = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
        const engine::Vec2 size = engine::Screen::Of(engine).Size();
        return p.z > 0 && p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y;
    }
    // Names keep the order of the clip's event list, repeats included; a clip without events gives
    // an empty list.
    std::vector<std::string> EventsOf(const std::string& name) const {
        std::vector<std::string> names;
        for (const engine::ClipEvent& e : ClipNamed(name).Events())
            names.push_back(e.operation);
        return names;
    }

    // Declared before the engine, so it is constructed first and destroyed last.
    FreshRun run;
    engine::Engine engine;
    engine::Node* camera = nullptr;
    engine::ClipPlayer* player = nullptr;
};

const char* const kTwoShotIce = "TwoShot\u0131ceAnim";

TEST_F(CameraClipTest, EmptyPlaysNothingAndEachRequestReplacesThePlayingClip) {
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(game::MainCameraController::animName, "Empty");
    // "Empty" is the name that stands for no request: processing it must leave the player idle.
    game::MainCameraController::ProcessAnimation();
    EXPECT_FALSE(player->IsPlaying());

    game::MainCameraController::animName = "PaymentMethodAnim";
    game::MainCameraController::ProcessAnimation();
    // Moves the payment clip past its start. The Time check below then shows that the replacing
    // clip begins at 0 and does not take over the old clip's time.
    engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(player->IsPlaying("PaymentMethodAnim"));

    game::MainCameraController::animName = "TwoShotCounterAnim";
    game::MainCameraController::ProcessAnimation();
    EXPECT_TRUE(player->IsPlaying("TwoShotCounterAnim"));
    EXPECT_FALSE(player->IsPlaying("PaymentMethodAnim"));
    EXPECT_EQ(player->Time(), 0.0f);
}

TEST_F(CameraClipTest, EveryRequestedNameIsAClipOfTheCamera) {
    for (const char* name :
         {"PaymentMethodAnim", "OneShotCounterAnim", "TwoShotCounterAnim", "OneShotBottleAnim",
          "TwoShotBottleAnim", "TwoShotBottleRepeatAnim", "TwoShotMixAnim", kTwoShotIce,
          "TwoShotLemonAnim", "TwoShotFinish", "ThreeShotShakeAnim", "ThreeShotDrainAnim",
          "OneShotFinish", "ThreeShotFinishAnim", "DrinkUnlock", "BackFromDrink"}) {
        // FindClip gives null for an unknown name, so a misspelled request shows up here.
        EXPECT_NE(player->FindClip(name), nullptr) << name;
    }
    // The ice clip carries the dotless i; the ASCII spelling is not a clip.
    EXPECT_EQ(player->FindClip("TwoShoticeAnim"), nullptr);
}

// The events the flow relies on: nothing else opens or closes these steps.
TEST_F(CameraClipTest, ClipsCallTheEventsTheFlowNeeds) {
    struct Case {
        std::string clip;
        std::string event;
    };
    // Only presence is checked, so a clip may call further operations. A clip that needs two
    // events has two rows, like OneShotCounterAnim.
    const std::vector<Case> cases = {
        {"PaymentMethodAnim", "EnablePriceText"},
        {"OneShotCounterAnim", "DisableSwippingMachine"},
        {"OneShotCounterAnim", "DisablePriceText"},
        {"TwoShotCounterAnim", "DisableSwippingMachine"},
        {"TwoShotCounterAnim", "DisablePriceText"},
        {"OneShotBottleAnim", "EnableBottleRotatortutorial"},
        {"TwoShotBottleAnim", "EnableBottleRotatortutorial"},
        {kTwoShotIce, "EnableTwoShotIceTutorial"},
        {"DrinkUnlock", "EnableDrinkUnlockUI"},
        {"BackFromDrink", "EndDrinkUnlockUiClosing"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> events = EventsOf(c.clip);
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end())
            << c.clip << " should call " << c.event;
    }
    // The price text opens when the view has reached the terminal, not before.
    const engine::Clip& payment = ClipNamed("PaymentMethodAnim");
    // back() is the last event in the list, so an event added behind the price text would become
    // the one compared here.
    EXPECT_EQ(payment.Events().back().time, payment.Length());
}

// Each clip starts where the clip before it in the service leaves the camera: no jumps.
TEST_F(CameraClipTest, ClipsJoinWithoutJumps) {
    // A clip may have several successors, which must then share a starting pose: PaymentMethodAnim
    // leads to both counter clips. The two bottle clips follow each other in both directions, so
    // the pour can repeat. Three-shot drinks have no counter or bottle clip here and branch off
    // after TwoShotBottleAnim.
    const std::vector<std::pair<std::string, std::string>> chain = {
        {"PaymentMethodAnim", "OneShotCounterAnim"},
        {"PaymentMethodAnim", "TwoShotCounterAnim"},
        {"OneShotCounterAnim", "OneShotBottleAnim"},
        {"OneShotBottleAnim", "OneShotFinish"},
        {"TwoShotCounterAnim", "TwoShotBottleAnim"},
        {"TwoShotBottleAnim", "TwoShotBottleRepeatAnim"},
        {"TwoShotBottleRepeatAnim", "TwoShotBottleAnim"},
        {"TwoShotBottleAnim", "TwoShotMixAnim"},
        {"TwoShotMixAnim", kTwoShotIce},
        {kTwoShotIce, "TwoShotLemonAnim"},
        {"TwoShotLemonAnim", "TwoShotFinish"},
        {"TwoShotBottleAnim", "ThreeShotShakeAnim"},
        {"ThreeShotShakeAnim", "ThreeShotDrainAnim"},
        {"ThreeShotDrainAnim", "ThreeShotFinishAnim"},
        {"OneShotFinish", "PaymentMethodAnim"},
        {"TwoShotFinish", "DrinkUnlock"},
        {"ThreeShotFinishAnim", "DrinkUnlock"},
        {"DrinkUnlock", "BackFromDrink"},
        {"BackFromDrink", "PaymentMethodAnim"},
    };
    for (const auto& [before, after] : chain) {
        PoseAt(before, true);
        // Copied now, because posing the next clip moves this same camera.
        const Vec3 leftAt = camera->LocalPosition();
        const engine::Quat leftFacing = camera->LocalRotation();
        PoseAt(after, false);
        // The small tolerance absorbs rounding in the curve values; a visible jump is far larger.
        EXPECT_LT(engine::Length(camera->LocalPosition() - leftAt), 1e-3f)
            << before << " -> " << after;
        EXPECT_LT(engine::Angle(camera->LocalRotation(), leftFacing), 0.1f)
            << before << " -> " << after;
    }
}

// What each view must show, at the world places the service uses.
TEST_F(CameraClipTest, ViewsFrameTheirTargets) {
    struct Case {
        std::string clip;
        Vec3 point;
    };
    const std::vector<Case> cases = {
        {"PaymentMethodAnim", {0.2f, 1.2f, 3.9f}},          // card terminal
        {"OneShotCounterAnim", {-2.353f, 1.196f, 4.098f}},  // one-shot station
        {"TwoShotCounterAnim", {-2.417f, 1.196f, 3.885f}},  // two-shot station
        {"TwoShotCounterAnim", {-2.505f, 1.196f, 3.98f}},   // three-shot station, same clip
        {"OneShotFinish", {1.5f, 1.2f, 4.083f}},            // the glass handed over
        {"OneShotFinish", {1.5f, 1.7f, 5.2f}},              // the customer's face
        {"TwoShotFinish", {1.5f, 1.2f, 4.083f}},
        {"ThreeShotFinishAnim", {1.5f, 1.2f, 4.083f}},
        {"DrinkUnlock", {0.816f, 1.2365f, 3.874f}},  // the unlocked drink
        {"BackFromDrink", {1.5f, 1.7f, 5.2f}},
    };
    for (const Case& c : cases) {
        // Only the final pose counts; a target may be out of view while the camera is still
        // moving.
        PoseAt(c.clip, true);
        EXPECT_TRUE(InView(c.point)) << c.clip;
    }
}

TEST_F(CameraClipTest, CameraRestsOnTheCustomerWhereTheClipsReturn) {
    // No clip has been requested yet, so after this frame the camera stands at its resting place.
    // Only the position is compared, not the direction it faces.
    engine.RunFrame(1.0f / 60);
    const Vec3 rest = camera->LocalPosition();
    PoseAt("BackFromDrink", true);
    EXPECT_LT(engine::Length(camera->LocalPosition() - rest), 1e-3f);
}

}  // namespace
