#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiDriver.h"
#include "tests/game/service/BarFixture.h"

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
        driver = std::make_unique<engine::UiDriver>(*engine);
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
    void TiltUntilPouring() {
        const Vec2 screen = engine::Screen::Of(*engine).Size();
        Vec2 at{screen.x / 2, screen.y * 0.7f};
        driver->Press(at);
        driver->Frames();
        for (int i = 0; i < 400 && game::BottleRotator::Instance->GetNode().ActiveSelf(); ++i) {
            at.y -= 3;
            driver->MoveTo(at);
            driver->Frames();
        }
        driver->Release(at);
        driver->Frames();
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

    std::unique_ptr<engine::UiDriver> driver;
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

}  // namespace
