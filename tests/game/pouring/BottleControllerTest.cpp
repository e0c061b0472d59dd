#include <gtest/gtest.h>

#include <cmath>

#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "platform/render/ParticleEffect.h"
#include "tests/game/pouring/PouringFixture.h"

namespace pouring_test {
namespace {

using engine::Rgba;
using engine::Vec3;
using engine::Vec4;

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};

class BottleControllerTest : public PouringFixture {
protected:
    engine::Node* Glass(const char* station) const { return Find(station)->Child(2)->Child(0); }
    game::BottleController& ControllerOf(const char* station) const {
        return *Find(station)->GetComponent<game::BottleController>();
    }
    // What a station does to start a pour: stream, ManuelEnable, enable.
    game::BottleController& StartPour(const char* station) {
        game::BottleController& c = ControllerOf(station);
        c.liquid = Find(station)->Child(1)->Child(0)->Child(2)->Child(0);
        c.liquid->SetActive(true);
        c.ManuelEnable();
        c.SetEnabled(true);
        return c;
    }
    // Fixed steps until the controller turns itself off; the count, or -1 after `limit`.
    int StepsUntilDone(game::BottleController& c, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!c.Enabled()) return i;
        }
        return -1;
    }
};

// Each row: the masker's start, and after each fixed step the stream's x scale, the liquid
// level and how far the stream has moved (0.3 for each growing or draining phase run). The stream
// grows 0.0625 and the level rises 0.03125 per step.
TEST_F(BottleControllerTest, OneShotPourHandsOverPhasesWithinAStep) {
    struct Step {
        float scale, level, shift;
    };
    struct Case {
        const char* name;
        int32_t drinkID;
        Vec3 masker;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"full length in step 2 also fills; the fill ends clamped and drains in step 3",
         0,
         {0.01f, -0.05f, 0.02f},
         {{0.0625f, -0.05f, 0.3f}, {0.125f, -0.01875f, 0.6f}, {0.0625f, 0, 0.9f}, {0, 0, 0}}},
        {"a masker already near the top drains in the step the stream reaches full length",
         2,
         {0, -0.01f, 0},
         {{0.0625f, -0.01f, 0.3f}, {0.0625f, 0, 0.9f}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Order(0, c.drinkID);
        Masker()->SetLocalPosition(c.masker);
        engine::Node* stream = Stream(c.drinkID);
        const Vec3 start = stream->LocalPosition();
        game::OneShotDrinkCounter::Instance->EnableBottleLiquidFlow();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i + 1);
            Frames(1);
            EXPECT_FLOAT_EQ(stream->LocalScale().x, c.steps[i].scale);
            EXPECT_FLOAT_EQ(Masker()->LocalPosition().y, c.steps[i].level);
            const bool last = i + 1 == c.steps.size();
            EXPECT_EQ(stream->ActiveSelf(), !last);
            EXPECT_EQ(Controller().Enabled(), !last);
            if (!last) {
                EXPECT_NEAR(stream->LocalPosition().x, start.x + c.steps[i].shift, 1e-5f);
            }
        }
        EXPECT_EQ(stream->LocalPosition(), start);
        // Clamped: the level and depth are exactly 0, the side position is kept.
        EXPECT_EQ(Masker()->LocalPosition(), (Vec3{c.masker.x, 0, 0}));
        const Rgba color = std::vector<Rgba>{kRed, kGreen, kBlue}[c.drinkID];
        EXPECT_EQ(ColorOf(stream, "_MainColor"), color);
        EXPECT_EQ(ColorOf(Glass("Station")->Child(1), "Color_DEFCB99C"), color);
        EXPECT_TRUE(Controller().addedLiquidColors.empty());
        // The station took the flow back: return clip, ice step, ice tutorial.
        EXPECT_TRUE(ClipPlaying(Bottle(c.drinkID), ("Back" + std::to_string(c.drinkID)).c_str()));
        EXPECT_TRUE(Find("Canvas/IcePicking")->ActiveSelf());
        EXPECT_TRUE(Find("Station/GlassHolder/Glass/IceDetector")->ActiveSelf());
        EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 4);
        Find("Canvas/IcePicking")->SetActive(false);
    }
}

TEST_F(BottleControllerTest, SplashPlaysWhenTheStreamReachesFullLength) {
    auto* splash =
        Find("Station/GlassHolder/Glass/Liquid/Splash")->GetComponent<engine::ParticleEffect>();
    game::OneShotDrinkCounter::Instance->EnableBottleLiquidFlow();
    Frames(1);
    EXPECT_FALSE(splash->IsPlaying());
    Frames(1);
    EXPECT_TRUE(splash->IsPlaying());
}

// Three pours into one glass from -0.3: they end at -0.2, -0.15 and 0, each unclamped and
// at most one step's rise (0.01) above; the third bottle has the first one's colour.
TEST_F(BottleControllerTest, TwoShotPoursFillTheirShareAndMixDistinctColours) {
    Order(1, 0);
    game::GameManager::currentCustomer->allDrinks = {2, 1, 0};
    struct Pour {
        int32_t drink, fillSteps;
        bool mixDrinks;
        float level;
        size_t colors;
    };
    const Pour pours[] = {{0, 3, false, -0.2f, 1}, {1, 2, true, -0.15f, 2}, {2, 1, true, 0, 2}};
    auto& station = *game::TwoShotDrinksCounter::Instance;
    const Vec4 mix{0.5f, 0.5f, 0, 1};
    for (const Pour& p : pours) {
        SCOPED_TRACE(p.drink);
        game::TwoShotDrinksCounter::currentDrink = p.drink;
        game::TwoShotDrinksCounter::fillSteps = p.fillSteps;
        station.m_MixDrinks = p.mixDrinks;
        game::BottleController& c = StartPour("TwoShot");
        const Vec4 before = c.currentColor;
        const Vec4 target = c.targetColor;
        int mixingSteps = 0;
        for (int i = 0; i < 200 && c.Enabled(); ++i) {
            Frames(1);
            if (c.m_Mix) ++mixingSteps;
        }
        ASSERT_FALSE(c.Enabled());
        const float level = Glass("TwoShot")->Child(0)->LocalPosition().y;
        EXPECT_GE(level, p.level - 1e-6f);
        EXPECT_LE(level, p.level + 0.01f + 1e-6f);
        EXPECT_EQ(c.addedLiquidColors.size(), p.colors);
        EXPECT_EQ(c.addedLiquidColors.front(), kRed);
        if (p.colors == 2) {
            EXPECT_EQ(c.targetColor, mix);
        }
        // The colour moves 0.5 x 1/32 per step while the glass fills, never in the step that
        // ends the fill, and stops within 0.0028 of the target.
        const float travelled = engine::Distance(before, c.currentColor);
        const float expected = std::min(mixingSteps * 0.015625f, engine::Distance(before, target));
        EXPECT_NEAR(travelled, expected, 0.0028f + 1e-4f);
        EXPECT_EQ(ColorOf(Glass("TwoShot")->Child(1), "Color_DEFCB99C"),
                  Rgba::FromVec4(c.currentColor));
    }
    EXPECT_GT(engine::Distance(Vec4{1, 0, 0, 1}, ControllerOf("TwoShot").currentColor), 0.2f);
}

// The stream starts at x scale 0.01 (a leftover) and grows 0.0625 per step: full length in
// step 2 (bottles) or step 1 (tonic, 0.07); it stands while more than 1 s is counted from
// the next step, then drains.
TEST_F(BottleControllerTest, ThreeShotStreamStandsOverASecondAndTheTonicEndsTheDrink) {
    Order(2, 0);
    auto& c = ControllerOf("ThreeShot");
    struct Case {
        const char* name;
        bool tonic;
        int32_t drink;
        int steps;
        float endScale;
        float endX;
        size_t colorsAfter;
    };
    const Case cases[] = {
        {"bottle 0", false, 0, 37, 0, 0.01f, 1},
        {"bottle 1 adds its colour", false, 1, 37, 0, 0.01f, 2},
        {"tonic: own threshold, scale left, position zeroed, colours cleared", true, 3, 35,
         0.01f + 0.0625f * 1 - 0.0625f * 2, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        game::ThreeShotDrinksCounter::currentDrink = k.drink;
        // A pour still to come after this one, so the station lights its next bottle.
        game::ThreeShotDrinksCounter::fillSteps = 2;
        c.m_Tonic = k.tonic;
        engine::Node* stream = Find("ThreeShot/Bottles/Bottle/Pour/Stream");
        stream->SetLocalScale({0.01f, 1, 1});
        if (k.tonic) {
            EXPECT_EQ(c.GetTargetLiquidColor(), (Vec4{0.5f, 0.5f, 0, 1}));
        }
        StartPour("ThreeShot");
        EXPECT_EQ(StepsUntilDone(c), k.steps);
        EXPECT_NEAR(stream->LocalScale().x, k.endScale, 1e-6f);
        EXPECT_NEAR(stream->LocalPosition().x, k.endX, 1e-6f);
        EXPECT_FALSE(stream->ActiveSelf());
        EXPECT_EQ(c.addedLiquidColors.size(), k.colorsAfter);
        EXPECT_EQ(c.targetColor, Vec4{});  // the three-shot target is asked for, not stored
    }
}

}  // namespace
}  // namespace pouring_test
