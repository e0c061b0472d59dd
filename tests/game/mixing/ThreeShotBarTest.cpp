#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/MixerDrainer.h"
#include "game/mixing/MixerShaker.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using game::ThreeShotDrinksCounter;

// The real bar with one drink on the menu, played by the scripted player up to a step of the
// three-shot drink and driven from there through the pointer.
class ThreeShotBar : public BarFixture {
protected:
    RealBarOptions Options() const override { return {.seed = 7, .newGame = true}; }

    // Every customer orders this drink.
    void OnlyOnTheMenu(const std::string& name) {
        for (game::Drink& drink : data->AllDrinks)
            drink.locked = drink.drinkName != name;
    }
    // Plays the first service until the player reaches `step` for the `count`th time.
    void PlayUntil(std::string_view step, int count = 1) {
        autoplay::PlayOptions options;
        int seen = 0;
        options.onStep = [&](std::string_view s) {
            if (s == "pick") picked.push_back(game::CanvasController::targetBottleName);
            if (s == step && ++seen == count) throw autoplay::StopPlaying{};
        };
        autoplay::ScriptedPlayer player(*engine, std::move(options));
        try {
            player.Play();
            FAIL() << "the play never reached " << step;
        } catch (const autoplay::StopPlaying&) {
        }
    }
    // The last bottle is in the mixer: the shaker has just come up.
    void ReachShake(const std::string& drink) {
        OnlyOnTheMenu(drink);
        PlayUntil("pour", static_cast<int>(Order().size()));
        ASSERT_TRUE(RunUntil([&] { return Shaker().GetNode().ActiveInHierarchy(); }));
    }
    // The mixer has been tilted far enough: the drain runs.
    void ReachDrain(const std::string& drink) {
        OnlyOnTheMenu(drink);
        PlayUntil("drain");
    }

    const std::vector<int32_t>& Order() const {
        for (const game::Drink& d : data->AllDrinks)
            if (!d.locked) return d.allDrinks;
        throw std::runtime_error("no drink on the menu");
    }

    ThreeShotDrinksCounter& Station() const { return *ThreeShotDrinksCounter::Instance; }
    Node& Mixer() const { return *Station().Mixer(); }
    Node& Tonic() const { return *Station().TonicBottle(); }
    Node& Glass() const { return *Station().Glass(); }
    game::MixerShaker& Shaker() const {
        return *game::CanvasController::mixerShaker->GetComponent<game::MixerShaker>();
    }
    game::BottleController& Pours() const { return *Station().bottleController; }
    bool Shown(const char* path) const { return engine->FindNode(path)->ActiveInHierarchy(); }
    static engine::Rgba ColorOf(const Node& node, const char* property) {
        return node.GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor(property);
    }
    // The mean of the distinct colours of the order's bottles.
    engine::Rgba MixOf(const std::vector<int32_t>& bottles) const {
        std::vector<engine::Rgba> colors;
        for (int32_t b : bottles) {
            const engine::Rgba c = Pours().liquidColors.at(static_cast<size_t>(b));
            if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
        }
        engine::Vec4 sum;
        for (const engine::Rgba& c : colors)
            sum += c.ToVec4();
        return engine::Rgba::FromVec4(sum / static_cast<float>(colors.size()));
    }
    // A point on the screen's vertical centre line, `fraction` of the way up.
    Vec2 ShakePoint(float fraction) const {
        const Vec2 screen = engine::Screen::Of(*engine).Size();
        return {screen.x / 2, screen.y * fraction};
    }
    Vec3 HeldAt(Vec2 point) const {
        return Shaker().mainCam->ScreenToWorldPoint({point.x, point.y, Shaker().camDepth});
    }
    // Drags down the screen until the tilt control lets go of what it holds.
    void TiltDown() {
        const Vec2 screen = engine::Screen::Of(*engine).Size();
        Vec2 at{screen.x / 2, screen.y * 0.85f};
        driver->Press(at);
        Frames(1);
        while (Shown("Canvas/BottleRotator") && at.y > 0) {
            at.y -= 4;
            driver->MoveTo(at);
            Frames(1);
        }
        driver->Release(at);
        Frames(1);
    }

    std::vector<std::string> picked;
};

// MARGARITA is [2, 0, 5]: bottles 5, 0 and 2 go into the mixer in that order; the glass stays
// empty and the mixer's top shows once the last is in.
TEST_F(ThreeShotBar, PoursEachBottleIntoTheMixerFromTheLastEntryThenStartsTheShake) {
    ReachShake("MARGARITA");
    const Node& row = *Station().GetNode().Child(1);
    EXPECT_EQ(picked, (std::vector<std::string>{row.Child(5)->Name(), row.Child(0)->Name(),
                                                row.Child(2)->Name()}));
    const std::vector<engine::Rgba> colors = {Pours().liquidColors[5], Pours().liquidColors[0],
                                              Pours().liquidColors[2]};
    EXPECT_EQ(Pours().addedLiquidColors, colors);
    const float empty =
        data->Glasses[static_cast<size_t>(game::GameManager::currentCustomer->glassID)]
            .minLiquidMaskerPosY;
    EXPECT_FLOAT_EQ(Glass().Child(0)->LocalPosition().y, empty);
    EXPECT_TRUE(Mixer().Child(0)->ActiveSelf());
    EXPECT_EQ(game::MainCameraController::animName, "ThreeShotShakeAnim");
    EXPECT_EQ(Shaker().startpos,
              (Vec3{Mixer().WorldPosition().x, 1.5f, Mixer().WorldPosition().z}));
}

// The mixer follows the finger from a second after it came up; the jump to the finger counts,
// and the first frame that takes the travel past 6 starts the glide back in that frame. The
// glide covers the same fraction of the remaining way each frame and hands the mixer to the
// tilt control once it is within 0.05 of its place, 1.5 high.
TEST_F(ThreeShotBar, ShakeEndsPastSixUnitsOfTravelAndGlidesBack) {
    ReachShake("MARGARITA");
    const Vec3 rest = Mixer().WorldPosition();
    const Vec2 low = ShakePoint(0.3f), high = ShakePoint(0.7f);
    driver->Press(low);
    Frames(30);
    EXPECT_EQ(Mixer().WorldPosition(), rest) << "the mixer takes the finger only after a second";
    ASSERT_TRUE(RunUntil([&] { return Shaker().m_MoveAble; }, 40));
    Frames(1);
    EXPECT_NEAR(Shaker().shakeAmount, std::abs(HeldAt(low).y - rest.y), 1e-4f);

    const float stroke = std::abs(HeldAt(high).y - HeldAt(low).y);
    bool up = true;
    while (Shaker().m_MoveAble) {
        const float before = Shaker().shakeAmount;
        const Vec2 to = up ? high : low;
        up = !up;
        driver->MoveTo(to);
        Frames(1);
        EXPECT_NEAR(Shaker().shakeAmount, before + stroke, 1e-3f);
        if (Shaker().shakeAmount <= 6) {
            EXPECT_TRUE(Shaker().m_MoveAble);
            EXPECT_LT(engine::Distance(Mixer().WorldPosition(), HeldAt(to)), 1e-4f);
            continue;
        }
        EXPECT_GT(before + stroke, 6.0f);
        EXPECT_TRUE(Shaker().m_GoBack);
        EXPECT_GT(engine::Distance(Mixer().WorldPosition(), HeldAt(to)), 1e-3f)
            << "the glide starts in the frame that ends the shake";
    }
    driver->Release(up ? low : high);

    const Vec3 home = Shaker().startpos;
    EXPECT_FLOAT_EQ(home.y, 1.5f);
    const float keep = 1 - kFrame * Shaker().go_Back_Speed;
    float distance = engine::Distance(Mixer().WorldPosition(), home);
    while (Shaker().m_GoBack) {
        Frames(1);
        const float now = engine::Distance(Mixer().WorldPosition(), home);
        if (!Shaker().m_GoBack) break;  // handed over: the drain clip has the mixer now
        EXPECT_NEAR(now, distance * keep, 1e-4f);
        distance = now;
    }
    EXPECT_LE(distance, 0.05f);
    EXPECT_GT(distance / keep, 0.05f) << "the glide ends at the first frame within 0.05";
    EXPECT_FALSE(Shaker().Enabled());
    EXPECT_FALSE(game::CanvasController::mixerShaker->ActiveSelf());
    EXPECT_EQ(game::BottleRotator::bottle, &Mixer());
    EXPECT_EQ(game::BottleRotator::Bottle, game::BottleRotator::Bottles::Mixer);
    EXPECT_EQ(game::MainCameraController::animName, "ThreeShotDrainAnim");
    EXPECT_TRUE(Mixer().GetComponent<engine::ClipPlayer>()->IsPlaying("MixerDrainAnim"));
    // The tilt control waits a second for the mixer's clip; a drag in it turns nothing.
    EXPECT_FALSE(game::BottleRotator::Instance->Enabled());
    RunUntil([] { return game::BottleRotator::Instance->Enabled(); }, 70);
    EXPECT_FALSE(Mixer().Child(0)->ActiveSelf());
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 6);
}

// A second finger, a finger lifted and put down elsewhere, and strokes far off the screen move
// the mixer only where the first finger is.
TEST_F(ThreeShotBar, ShakeFollowsOnlyTheFirstFinger) {
    ReachShake("COSMOPOLITAN");
    Frames(61);
    engine::Input& input = engine::Input::Of(*engine);
    driver->Press(ShakePoint(0.4f));
    Frames(1);
    input.InjectPointerDown(1, ShakePoint(0.9f));
    input.InjectPointerMove(1, ShakePoint(0.1f));
    Frames(1);
    EXPECT_LT(engine::Distance(Mixer().WorldPosition(), HeldAt(ShakePoint(0.4f))), 1e-4f);
    input.InjectPointerUp(1, ShakePoint(0.1f));
    driver->Release(ShakePoint(0.4f));
    Frames(1);
    const Vec3 left = Mixer().WorldPosition();
    const float travelled = Shaker().shakeAmount;
    Frames(10);
    EXPECT_EQ(Mixer().WorldPosition(), left) << "no finger, no move";
    EXPECT_EQ(Shaker().shakeAmount, travelled);
    // A drag that leaves the screen still moves the mixer, and the shake still ends.
    const Vec2 screen = engine::Screen::Of(*engine).Size();
    driver->Press(ShakePoint(0.5f));
    Frames(1);
    driver->MoveTo({screen.x / 2, -2 * screen.y});
    Frames(1);
    driver->MoveTo({screen.x / 2, 3 * screen.y});
    Frames(1);
    EXPECT_FALSE(Shaker().m_MoveAble);
    EXPECT_TRUE(Shaker().m_GoBack);
    driver->Release({screen.x / 2, 3 * screen.y});
    EXPECT_TRUE(RunUntil([&] { return !Shaker().m_GoBack; }, 600));
}

// Without tonic the drain ends in the ice step: the glass's level ends exactly at 0, in the
// mean of the poured colours, the tonic never lights, and the colours are let go so that they
// do not tint the next drink.
TEST_F(ThreeShotBar, DrainFillsTheGlassInTheMixAndOpensTheIceWithoutTonic) {
    ReachDrain("MARGARITA");
    const engine::Rgba mix = MixOf(Order());
    const Node& stream = *Mixer().Child(2)->Child(0);
    for (const engine::Rgba c :
         {ThreeShotDrinksCounter::targetLiquidColor, ColorOf(*Glass().Child(1), "Color_DEFCB99C"),
          ColorOf(stream, "_MainColor"), ColorOf(stream, "Color_DEFCB99C")})
        EXPECT_LT(engine::Length(c.ToVec4() - mix.ToVec4()), 1e-6f);
    // Presses on the screen and on the tonic during the drain change nothing.
    driver->Tap(driver->ScreenPoint(Tonic().WorldPosition()).value());
    bool tonicLit = false;
    ASSERT_TRUE(RunUntil([&] {
        tonicLit = tonicLit || Tonic().Child(1)->ActiveSelf();
        return Shown("Canvas/IcePicking");
    }));
    EXPECT_FALSE(tonicLit);
    EXPECT_EQ(Glass().Child(0)->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(stream.Parent()->ActiveSelf());
    EXPECT_TRUE(Glass().Child(2)->ActiveSelf()) << "the ice detector of the three-shot glass";
    EXPECT_TRUE(Mixer().GetComponent<engine::ClipPlayer>()->IsPlaying("MixerEndAnim"));
    EXPECT_NE(game::TutorialCanvasContoller::Instance->tutorialID, 9);
    EXPECT_TRUE(Pours().addedLiquidColors.empty());
}

// With tonic the drain ends in the tonic's glow (between 0 and 0.1); the pick that follows
// goes to the tonic, its tilt waits a second, and its pour opens the ice with the ice hand.
TEST_F(ThreeShotBar, TonicFollowsTheDrainWhereTheOrderHasOne) {
    ReachDrain("NEGRONI");
    ASSERT_TRUE(RunUntil([&] { return Tonic().Child(1)->ActiveSelf(); }));
    EXPECT_FALSE(Shown("Canvas/IcePicking"));
    EXPECT_TRUE(Station().m_TonicBottle);
    EXPECT_EQ(game::CanvasController::targetBottleName, Tonic().Name());
    float high = 0, low = 1;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        const float a = ColorOf(*Tonic().Child(1), "_BaseColor").a;
        high = std::max(high, a);
        low = std::min(low, a);
    }
    const float step = kFrame * Station().colorIncreaseSpeed;
    EXPECT_GE(high, 0.1f);
    EXPECT_LT(high, 0.1f + step + 1e-5f);
    EXPECT_LE(low, 0.0f);
    EXPECT_GT(low, -step - 1e-5f);

    driver->Tap(driver->ScreenPoint(Tonic().WorldPosition()).value());
    EXPECT_FALSE(Station().m_TonicBottle);
    EXPECT_EQ(game::BottleRotator::Bottle, game::BottleRotator::Bottles::Tonic);
    EXPECT_EQ(game::BottleRotator::bottle, &Tonic());
    EXPECT_FALSE(Shown("Canvas/BottleRaycaster"));
    TiltDown();
    EXPECT_TRUE(Shown("Canvas/BottleRotator")) << "a drag within the tonic's second pours nothing";
    EXPECT_TRUE(RunUntil([] { return game::BottleRotator::Instance->Enabled(); }, 60));
    EXPECT_FALSE(Tonic().Child(2)->Child(0)->ActiveSelf());
    TiltDown();
    EXPECT_FALSE(Shown("Canvas/BottleRotator"));
    EXPECT_TRUE(Tonic().Child(2)->Child(0)->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/IcePicking"); }));
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 9);
    EXPECT_TRUE(Tonic().GetComponent<engine::ClipPlayer>()->IsPlaying("TonikBottleGoBackAnim"));
    EXPECT_TRUE(Pours().addedLiquidColors.empty());
}

}  // namespace
