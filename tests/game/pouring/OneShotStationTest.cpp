#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/pouring/PouringFixture.h"

namespace pouring_test {
namespace {

using engine::Vec2;
using engine::Vec3;

class OneShotStationTest : public PouringFixture {
protected:
    game::OneShotDrinkCounter& Station() const { return *game::OneShotDrinkCounter::Instance; }
    // Where a world point shows on the screen.
    Vec2 OnScreen(Vec3 world) const { return driver.ScreenPoint(world).value(); }
    // The order of bottle `drinkID` after the payment: the station highlights it.
    void Highlight(int32_t drinkID) {
        Rotator()->SetActive(false);
        Order(0, drinkID);
        Station().EnableBottleEffector();
    }
    bool Picked(int i) const {
        return Rotator()->ActiveSelf() && game::BottleRotator::bottle == Bottle(i);
    }
};

TEST_F(OneShotStationTest, LeavesItsAuthoredPlaceOnItsFirstFrame) {
    EXPECT_EQ(Find("Station")->WorldPosition(), (Vec3{0, 0, 3}));
}

// At 0.6 per second and 1/32 s frames the alpha moves 0.01875 a frame between 0 and 0.3,
// passing either end by less than one step before it turns.
TEST_F(OneShotStationTest, HighlightPulsesBetweenZeroAndPointThree) {
    Highlight(2);
    EXPECT_TRUE(Bottle(2)->Child(1)->ActiveSelf());
    EXPECT_TRUE(Picker()->ActiveSelf());
    EXPECT_EQ(game::CanvasController::targetBottleName, "Vodka");
    const float step = 0.6f * kStep;
    float low = 1, high = 0, previous = Station().bottleEffectorColor.a;
    int turns = 0;
    bool rising = true;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        const engine::Rgba c = Station().bottleEffectorColor;
        EXPECT_EQ(ColorOf(Bottle(2)->Child(1), "_BaseColor"), c);
        EXPECT_EQ((engine::Vec3{c.r, c.g, c.b}), (engine::Vec3{1, 1, 1}));
        EXPECT_NEAR(std::abs(c.a - previous), step, 1e-5f);
        if ((c.a > previous) != rising) {
            EXPECT_TRUE(rising ? previous >= 0.3f : previous <= 0);
            rising = !rising;
            ++turns;
        }
        low = std::min(low, c.a);
        high = std::max(high, c.a);
        previous = c.a;
    }
    EXPECT_GE(turns, 10);
    EXPECT_GE(high, 0.3f);
    EXPECT_LT(high, 0.3f + step);
    EXPECT_LE(low, 0.0f);
    EXPECT_GT(low, -step);
}

// Pressing on the highlighted bottle hands it to the tilt control; the glow stops in that
// frame without another colour step.
TEST_F(OneShotStationTest, PickingTheBottleEndsTheGlowAndArmsTheTilt) {
    Highlight(0);
    Frames(5);
    const engine::Rgba before = Station().bottleEffectorColor;
    driver.Press(OnScreen(Bottle(0)->WorldPosition()));
    Frames(1);
    EXPECT_FALSE(Station().m_EffectorAnim);
    EXPECT_FALSE(Bottle(0)->Child(1)->ActiveSelf());
    EXPECT_EQ(Station().bottleEffectorColor, before);
    EXPECT_EQ(ColorOf(Bottle(0)->Child(1), "_BaseColor"), before);
    EXPECT_TRUE(Picked(0));
    EXPECT_FALSE(Picker()->ActiveSelf());
    EXPECT_EQ(game::BottleRotator::Bottle, game::BottleRotator::Bottles::OneShot);
    EXPECT_EQ(game::BottleRotator::Instance->startRot, (engine::Quat{0.2f, 0, 0, 1}));
    EXPECT_TRUE(ClipPlaying(Bottle(0), "Forward"));
    EXPECT_TRUE(ClipPlaying(Find("Main Camera"), "OneShotBottleAnim"));
    EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 3);
    // The same press does not reach the tilt control: it belonged to the picker.
    driver.MoveTo(OnScreen(Bottle(0)->WorldPosition()) + Vec2{0, -50});
    Frames(1);
    EXPECT_FALSE(game::BottleRotator::Instance->m_Rotatable);
}

// The bottles stand 3 units in front of the camera (bottle 1 through its rigid body, its
// collider on a child); the ray tests layer 9 up to 10 units from the near plane at 0.3.
TEST_F(OneShotStationTest, PicksOnlyTheNamedBottleOnItsLayerWithinTenUnits) {
    struct Case {
        const char* name;
        int32_t highlighted;
        Vec3 press;
        float stationZ;
        int layer;
        int picked;  // -1: none
    };
    const Case cases[] = {
        {"the highlighted bottle", 0, {-0.3f, 0, 3}, 3, 9, 0},
        {"another bottle", 0, {0.3f, 0, 3}, 3, 9, -1},
        {"nothing under the press", 0, {-0.3f, 0.5f, 3}, 3, 9, -1},
        {"a bottle through its rigid body", 1, {0, 0, 3}, 3, 9, 1},
        {"just within reach", 2, {0.3f, 0, 10.2f}, 10.2f, 9, 2},
        {"beyond reach", 2, {0.3f, 0, 10.5f}, 10.5f, 9, -1},
        {"on a layer the ray does not test", 2, {0.3f, 0, 3}, 3, 8, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find("Station")->SetWorldPosition({0, 0, c.stationZ});
        Bottle(2)->SetLayer(c.layer);
        Highlight(c.highlighted);
        Frames(1);
        driver.Tap(OnScreen(c.press));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Picked(i), i == c.picked) << i;
        EXPECT_EQ(Picker()->ActiveSelf(), c.picked < 0);
        Picker()->SetActive(false);
    }
}

}  // namespace
}  // namespace pouring_test
