#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/LemonRotator.h"
#include "game/mixing/StickMixer.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RichText.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using game::GameManager;
using game::TwoShotDrinksCounter;

constexpr int kMojito = 3;

// The real bar with the mojito as the only drink, its bottle list replaced by the case's; the
// station as the finished payment leaves it, then the player picks, tilts and pours each
// bottle through the pointer.
class TwoShotBarTest : public BarFixture {
protected:
    void Open(std::vector<int32_t> bottles) {
        for (game::Drink& d : data->AllDrinks)
            d.locked = d.indexInList != kMojito;
        data->AllDrinks[kMojito].allDrinks = std::move(bottles);
        StartDay();
        ASSERT_TRUE(
            RunUntil([] { return GameManager::currentCustomer->sipiciesID == 1; }, 60 * 30));
        // What the completed card swipe does for a two-shot order.
        game::MainCameraController::animName = "TwoShotCounterAnim";
        game::MainCameraController::ProcessAnimation();
        StationNode().SetActive(true);
        Station().EnableBottleEffector();
        ASSERT_TRUE(RunUntil([&] { return !CameraClips().IsPlaying(); }, 300));
    }

    static TwoShotDrinksCounter& Station() { return *TwoShotDrinksCounter::Instance; }
    static Node& StationNode() { return Station().GetNode(); }
    static Node& Bottle(int32_t i) { return *StationNode().Child(1)->Child(i); }
    static Node& Glass() { return *StationNode().Child(2)->Child(0); }
    static game::BottleController& Controller() {
        return *StationNode().GetComponent<game::BottleController>();
    }
    engine::ClipPlayer& CameraClips() const {
        return *game::MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
    }
    static bool CameraPlays(const char* clip) {
        auto* player =
            game::MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
        return player->IsPlaying(clip);
    }
    Vec2 OnScreen(const Node& node) const {
        return driver->ScreenPoint(node.WorldPosition()).value();
    }
    // The lit bottle, or -1.
    static int32_t LitBottle() {
        for (int32_t i = 0; i < 7; ++i)
            if (Bottle(i).Child(1)->ActiveSelf()) return i;
        return -1;
    }
    void PickBottle(int32_t i) {
        driver->Tap(OnScreen(Bottle(i)));
        ASSERT_TRUE(RunUntil(
            [&] {
                return !CameraClips().IsPlaying() &&
                       !Bottle(i).GetComponent<engine::ClipPlayer>()->IsPlaying();
            },
            120));
    }
    struct Pour {
        int32_t bottle;
        bool mixDrinks;
    };
    // Pours every bottle the station lights, in turn, until the stirring opens; checks that
    // each stream falls into the glass.
    std::vector<Pour> PourAll() {
        std::vector<Pour> pours;
        for (int n = 0; n < 8 && !StickMixer().ActiveSelf(); ++n) {
            const int32_t lit = LitBottle();
            EXPECT_GE(lit, 0);
            if (lit < 0) break;
            EXPECT_EQ(game::CanvasController::targetBottleName, Bottle(lit).Name());
            PickBottle(lit);
            EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 1);
            TiltUntilPouring();
            EXPECT_EQ(Bottle(lit).LocalRotation(), engine::Quat::Euler(70, 270, 180));
            pours.push_back({lit, Station().m_MixDrinks});
            EXPECT_TRUE(RunUntil([] { return Controller().fill; }, 120));
            ExpectStreamIntoGlass(*Bottle(lit).Child(2)->Child(0));
            EXPECT_TRUE(RunUntil([] { return !Controller().Enabled(); }, 900));
            EXPECT_TRUE(Bottle(lit).GetComponent<engine::ClipPlayer>()->IsPlaying(
                Station().bottlesGoBackAnimNames.at(static_cast<size_t>(lit))));
            RunUntil([&] { return !CameraClips().IsPlaying(); }, 120);
        }
        return pours;
    }
    static void ExpectStreamIntoGlass(const Node& stream) {
        const Vec3 end = stream.WorldMatrix().TransformPoint({4.8f, 0, 0});
        const Vec3 glass = Glass().WorldPosition();
        EXPECT_LT(engine::Length(Vec3{end.x - glass.x, 0, end.z - glass.z}), 0.03f);
        EXPECT_GT(end.y, glass.y);
        EXPECT_LT(end.y, glass.y + 0.16f);
    }
    static Node& StickMixer() { return *game::CanvasController::Instance->GetNode().Child(4); }
    static Vec4 GlassColour() {
        return Glass()
            .Child(1)
            ->GetComponent<engine::MeshRenderer>()
            ->GetMaterial()
            .GetColor("Color_DEFCB99C")
            .ToVec4();
    }
};

TEST_F(TwoShotBarTest, PoursTheListFromItsLastEntryAndMixesTheColoursThenOpensStirring) {
    struct Case {
        std::vector<int32_t> bottles;
        std::vector<int32_t> poured;
        std::vector<bool> mixDrinks;
    };
    const Case cases[] = {
        {{4, 1}, {1, 4}, {false, true}},
        {{3}, {3}, {false}},
        {{2, 2}, {2, 2}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bottles));
        TearDown();
        BarFixture::SetUp();
        Open(c.bottles);
        const std::vector<Pour> pours = PourAll();
        ASSERT_EQ(pours.size(), c.poured.size());
        for (size_t i = 0; i < pours.size(); ++i) {
            EXPECT_EQ(pours[i].bottle, c.poured[i]);
            EXPECT_EQ(pours[i].mixDrinks, c.mixDrinks[i]);
        }
        EXPECT_TRUE(StickMixer().ActiveSelf());
        EXPECT_FALSE(Station().m_MixDrinks);
        EXPECT_EQ(TwoShotDrinksCounter::fillSteps, 0);
        EXPECT_TRUE(CameraPlays("TwoShotMixAnim") || !CameraClips().IsPlaying());
        EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 7);
        // Full, in the mean of the distinct colours poured.
        EXPECT_NEAR(Glass().Child(0)->LocalPosition().y, 0, 0.002f);
        Vec4 mean{};
        std::vector<engine::Rgba> distinct;
        for (int32_t b : c.bottles) {
            const engine::Rgba col = Controller().liquidColors.at(static_cast<size_t>(b));
            if (std::find(distinct.begin(), distinct.end(), col) == distinct.end())
                distinct.push_back(col);
        }
        for (const engine::Rgba& col : distinct)
            mean += col.ToVec4() * (1.0f / static_cast<float>(distinct.size()));
        EXPECT_LT(engine::Distance(GlassColour(), mean), 0.01f);
    }
}

// Stirring: the stick stands in the glass and follows the drag inside its square; only moves
// count, towards a bound only until the stick has passed it; a second finger changes nothing;
// past 4 s the stick is put away and the ice step opens.
TEST_F(TwoShotBarTest, StirringCountsMovingDragsAndEndsPastFourSeconds) {
    Open({3});
    PourAll();
    ASSERT_TRUE(StickMixer().ActiveSelf());
    auto& mixer = *StickMixer().GetComponent<game::StickMixer>();
    Node& stick = *mixer.stick;
    EXPECT_TRUE(stick.ActiveSelf());
    EXPECT_EQ(stick.Parent(), &Glass());
    EXPECT_EQ(stick.LocalPosition(), (Vec3{0, 0.15f, 0}));
    EXPECT_EQ(mixer.mixedAmount, 0);

    const Vec2 screen = engine::Screen::Of(*engine).Size();
    Vec2 at{screen.x / 2, screen.y / 2};
    driver->Press(at);
    driver->Frames(30);  // held still
    EXPECT_EQ(mixer.mixedAmount, 0);
    // Rightwards: the stick moves until it has passed the bound, then rightward drags count
    // nothing.
    for (int i = 0; i < 60; ++i) {
        at.x += 4;
        driver->MoveTo(at);
        driver->Frames();
    }
    const float bound = -mixer.MinXPos;
    EXPECT_GT(stick.LocalPosition().x, bound);
    EXPECT_LE(stick.LocalPosition().x, bound + 4 * mixer.moveSpeedX + 1e-6f);
    const float counted = mixer.mixedAmount;
    EXPECT_GT(counted, 0.1f);
    EXPECT_LT(counted, 1.0f);
    // A second finger goes down and up elsewhere: the first one goes on stirring.
    auto& input = engine::Input::Of(*engine);
    input.InjectPointerDown(7, {at.x - 200, at.y});
    driver->Frames();
    input.InjectPointerUp(7, {at.x - 200, at.y});
    driver->Frames();
    EXPECT_TRUE(mixer.m_Moveable);
    // Leftwards counts again; released and pressed again, the count goes on.
    at.x -= 4;
    driver->MoveTo(at);
    driver->Frames();
    EXPECT_GT(mixer.mixedAmount, counted);
    driver->Release(at);
    driver->Frames();
    const float kept = mixer.mixedAmount;
    driver->Press(at);
    driver->Frames();
    EXPECT_EQ(mixer.mixedAmount, kept);
    // Round and round until done: the frame after the count passes 4 s ends it.
    int frames = 0;
    for (; frames < 60 * 20 && StickMixer().ActiveSelf(); ++frames) {
        const float a = static_cast<float>(frames) * 0.3f;
        at = {screen.x / 2 + 40 * std::cos(a), screen.y / 2 + 40 * std::sin(a)};
        driver->MoveTo(at);
        driver->Frames();
        if (StickMixer().ActiveSelf()) {
            EXPECT_LE(mixer.mixedAmount, 4 + 2.0f / 60);
        }
    }
    EXPECT_FALSE(StickMixer().ActiveSelf());
    EXPECT_GT(mixer.mixedAmount, 4);
    EXPECT_FALSE(stick.ActiveSelf());
    EXPECT_EQ(stick.Parent(), &StationNode());
    EXPECT_TRUE(game::CanvasController::Instance->GetNode().Child(3)->ActiveSelf());
    EXPECT_TRUE(Glass().Child(2)->ActiveSelf());
    EXPECT_TRUE(CameraPlays("TwoShot\u0131ceAnim"));
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 8);
    driver->Release(at);
}

// The lemon, as the third ice cube starts it: a tap in the wait before the turning changes
// nothing; a tap while it turns rates the angle where it stops; the rating rises for 1.5 s
// from its authored place, then the drink is served.
TEST_F(TwoShotBarTest, TheLemonStopsAtTheTapAndItsRatingServesTheDrink) {
    Open({3});
    Node& lemonControl = *engine->FindNode("Canvas/LemonRotator");
    Node& label = game::CanvasController::lemonShotText->GetNode();
    Node& section = *Glass().Child(3);
    Station().FinishIce();  // what the third cube does
    EXPECT_EQ(game::LemonRotator::lemon, section.Child(0));
    const Vec2 centre = driver->ScreenRect(lemonControl)->Center();
    driver->Tap(centre);  // still waiting for the camera
    EXPECT_TRUE(lemonControl.ActiveSelf());
    EXPECT_FALSE(label.ActiveSelf());
    const float start = engine::EulerAngles(section.LocalRotation()).y;
    ASSERT_TRUE(RunUntil([&] { return game::LemonRotator::Instance->m_Rotate; }, 60));
    EXPECT_EQ(engine::EulerAngles(section.LocalRotation()).y, start);
    EXPECT_TRUE(section.ActiveSelf());
    EXPECT_TRUE(lemonControl.Child(0)->ActiveSelf());
    // Turn to within a frame's turn of facing the player, then tap.
    const float speed = game::LemonRotator::Instance->rotateSpeed;
    ASSERT_GT(speed, 0);
    ASSERT_TRUE(RunUntil(
        [&] { return std::abs(engine::EulerAngles(section.LocalRotation()).y - 180) < speed / 60; },
        600));
    driver->Tap(centre);
    const float stopped = engine::EulerAngles(section.LocalRotation()).y;
    EXPECT_NEAR(stopped, 180, speed / 60 + 1e-3f);
    EXPECT_FALSE(lemonControl.ActiveSelf());
    ASSERT_TRUE(label.ActiveSelf());
    EXPECT_EQ(game::CanvasController::lemonShotText->text, "PERFECT");
    const Vec2 labelAt = driver->ScreenRect(label)->Center();
    // A tap after the stop does nothing; the label rises, then the drink is served.
    driver->Tap(centre);
    EXPECT_EQ(engine::EulerAngles(section.LocalRotation()).y, stopped);
    Frames(30);
    EXPECT_GT(driver->ScreenRect(label)->Center().y, labelAt.y + 20);
    EXPECT_EQ(GameManager::glass, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !label.ActiveSelf(); }, 90));
    EXPECT_EQ(GameManager::glass, &Glass());
    EXPECT_TRUE(CameraPlays("TwoShotFinish"));
}

TEST(LemonRating, BoundariesBelongAsRated) {
    struct Case {
        float y;
        const char* rating;
    };
    const Case cases[] = {{0, "RIDICULOUS"},   {90, "RIDICULOUS"},  {90.5f, "GOOD"},
                          {135, "GOOD"},       {135.5f, "PERFECT"}, {180, "PERFECT"},
                          {224.5f, "PERFECT"}, {225, "GOOD"},       {269.5f, "GOOD"},
                          {270, "RIDICULOUS"}, {359, "RIDICULOUS"}};
    for (const Case& c : cases)
        EXPECT_STREQ(game::LemonRotator::Rating(c.y), c.rating) << c.y;
}

}  // namespace
