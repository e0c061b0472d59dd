/*
 * Runs a GlassAnimator through whole engine frames and checks the wobble it gives its node: the
 * reset on activation, the strength added by IncreaseSpeed, the cycle of four states, the decay to
 * rest and the restart. The fixture leaves the node active but waiting; IncreaseSpeed sets
 * m_Enable, and the frames run after it move the node. The checks compare the animator's public
 * fields with the node's local pose, so the two have to agree after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/pouring/GlassAnimator.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "tests/support/TempAssets.h"

using game::GlassAnimator;
using States = game::GlassAnimator::States;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

// A liquid masker with a wobble of 10 degrees per state at 10 degrees per second.
class GlassAnimatorTest : public ::testing::Test {
protected:
    // The node stays inactive while the component is added and its fields are filled, so the
    // activation at the end finds startPos and startScale already set. The three scales differ so
    // that a mixed-up axis shows.
    void SetUp() override {
        masker = engine.CreateNode("LiquidMasker");
        masker->SetActive(false);
        animator = masker->AddComponent<GlassAnimator>();
        animator->maxRotateDegree = 10;
        animator->rotateSpeed = 10;
        animator->moveSpeed = 0.01f;
        animator->scaleSpeed = 2;
        animator->startPos = {0.1f, -0.07f, 0.3f};
        animator->startScale = {1, 2, 3};
        masker->SetActive(true);
    }
    // The turn about local x in degrees, signed.
    float Tilt() const {
        // A turn by angle a about x is stored as x = sin(a/2), w = cos(a/2), so twice atan2(x, w)
        // gives a back with its sign: for 10 degrees x is 0.0872 and w is 0.9962.
        engine::Quat q = masker->LocalRotation();
        return 2 * std::atan2(q.x, q.w) * 180 / 3.14159265f;
    }
    void Frame() { engine.RunFrame(kFrame); }
    // Frames until the wobble rests; false when it still runs after `limit` seconds.
    bool RunToRest(float limit, States* lastState = nullptr, float* seconds = nullptr) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            // Stored before the frame runs, because coming to rest puts the state back to First.
            // The caller gets the state in which the final frame began.
            if (lastState) *lastState = animator->state;
            Frame();
            if (seconds) *seconds = static_cast<float>(i + 1) * kFrame;
            if (!animator->m_Enable) return true;
        }
        return false;
    }

    TempAssets assets;
    engine::Engine engine{engine::EngineOptions{.assetRoot = assets.Root()}};
    engine::Node* masker = nullptr;
    GlassAnimator* animator = nullptr;
};

// The tolerance is absolute, which suits expected zeros. At the rest scale of 130 neighbouring
// floats are about 1.5e-5 apart, so there it asks for the exact value.
void ExpectVec(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(GlassAnimatorTest, ActivationTakesTheStartPoseAndWaits) {
    ExpectVec(masker->LocalPosition(), {0.1f, -0.07f, 0.3f});
    ExpectVec(masker->LocalScale(), {1, 2, 3});
    EXPECT_FALSE(animator->m_Enable);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Tilt(), 0);
    ExpectVec(masker->LocalPosition(), {0.1f, -0.07f, 0.3f});

    // A wobble cut short by the glass going away starts over at the next activation.
    animator->IncreaseSpeed();
    // Twenty frames carry the pose and strength away from their start values, so the checks below
    // see a reset and not untouched fields.
    for (int i = 0; i < 20; ++i)
        Frame();
    masker->SetActive(false);
    masker->SetActive(true);
    EXPECT_FLOAT_EQ(Tilt(), 0);
    ExpectVec(masker->LocalPosition(), {0.1f, -0.07f, 0.3f});
    ExpectVec(masker->LocalScale(), {1, 2, 3});
    EXPECT_FALSE(animator->m_Enable);
    EXPECT_EQ(animator->speedMultiplier, 0);
    EXPECT_EQ(animator->state, States::First);
    EXPECT_EQ(animator->rotateAmount, 0);
}

TEST_F(GlassAnimatorTest, EachCubeRaisesTheStrength) {
    // The strength is cut to at most 3 before 10 is added: 2.5 gives 12.5, while 3.5 and 12 both
    // give 13. Quick cubes in a row therefore stop at 13.
    struct Case {
        float before, after;
    } cases[] = {{0, 10}, {2.5f, 12.5f}, {3, 13}, {3.5f, 13}, {12, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        animator->speedMultiplier = c.before;
        // Cleared for each case, since the previous call left it true and would hide one that
        // fails to set it.
        animator->m_Enable = false;
        animator->IncreaseSpeed();
        EXPECT_FLOAT_EQ(animator->speedMultiplier, c.after);
        EXPECT_TRUE(animator->m_Enable);
    }
}

TEST_F(GlassAnimatorTest, StatesSwingForwardAndBackThenBackwardAndBack) {
    // Per state: the signs of the turn, the z movement and the z scale change.
    struct Signs {
        int turn, move, scale;
    };
    // Indexed by the state's numeric value, so the rows must stay in enum order. Second reverses
    // the signs of First, and Fourth those of Third, which brings the pose back to the middle.
    const Signs expected[] = {{+1, -1, +1}, {-1, +1, -1}, {-1, +1, +1}, {+1, -1, -1}};
    animator->IncreaseSpeed();
    animator->IncreaseSpeed();  // 13: about 3.3 s before the wobble may end
    std::vector<States> order{States::First};
    for (int i = 0; i < 120; ++i) {
        // State and pose are read before the frame: the frame that ends a state already moves the
        // field on, but its motion still belongs to the state it began in.
        States state = animator->state;
        float tilt = Tilt();
        Vec3 position = masker->LocalPosition(), scale = masker->LocalScale();
        Frame();
        const Signs& s = expected[static_cast<int>(state)];
        SCOPED_TRACE(static_cast<int>(state));
        EXPECT_EQ(Tilt() > tilt, s.turn > 0);
        EXPECT_EQ(masker->LocalPosition().z > position.z, s.move > 0);
        EXPECT_EQ(masker->LocalScale().z > scale.z, s.scale > 0);
        EXPECT_FLOAT_EQ(masker->LocalPosition().y, position.y);
        EXPECT_FLOAT_EQ(masker->LocalScale().x, scale.x);
        if (animator->state != order.back()) order.push_back(animator->state);
    }
    ASSERT_GE(order.size(), 6u);
    // The modulo makes First follow Fourth: the sixth entry, i = 5, must be Second again.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], static_cast<States>(i % 4)) << i;
    EXPECT_TRUE(animator->m_Enable);
    // The swing stays within one state's turn of the middle pose.
    EXPECT_LE(std::abs(Tilt()), 10 + 13 * kFrame * 10 + 0.01f);
}

TEST_F(GlassAnimatorTest, RestsAtAMiddlePoseOnceTheStrengthHasDecayed) {
    animator->IncreaseSpeed();
    animator->IncreaseSpeed();
    States last = States::First;
    float seconds = 0;
    ASSERT_TRUE(RunToRest(10, &last, &seconds));
    // From 13 the strength needs (13 - 3) / 3 seconds to reach 3.
    EXPECT_GE(seconds, 10.0f / 3);
    // Falling to 3 does not stop the wobble at once; the extra 1.5 seconds let the swing in
    // progress get back to the middle.
    EXPECT_LT(seconds, 10.0f / 3 + 1.5f);
    EXPECT_TRUE(last == States::Second || last == States::Fourth);
    // The rest pose is fixed, not the start pose.
    EXPECT_FLOAT_EQ(Tilt(), 0);
    ExpectVec(masker->LocalPosition(), {0, 0, 0});
    ExpectVec(masker->LocalScale(), {100, 130, 100});
    EXPECT_EQ(animator->speedMultiplier, 0);
    EXPECT_EQ(animator->state, States::First);
    EXPECT_EQ(animator->rotateAmount, 0);
    for (int i = 0; i < 30; ++i)
        Frame();
    ExpectVec(masker->LocalScale(), {100, 130, 100});

    // The next cube starts it again, from strength 10.
    animator->IncreaseSpeed();
    EXPECT_FLOAT_EQ(animator->speedMultiplier, 10);
    Frame();
    EXPECT_GT(Tilt(), 0);
}

TEST_F(GlassAnimatorTest, ACubeDuringTheWobbleKeepsItsPhase) {
    animator->IncreaseSpeed();
    // At strength 10 and speed 10 the turn is about 1.7 degrees a frame, so the 10 degrees of
    // First are used up in about seven frames and the ninth falls in Second.
    for (int i = 0; i < 9; ++i)
        Frame();  // into Second
    ASSERT_EQ(animator->state, States::Second);
    float amount = animator->rotateAmount, tilt = Tilt();
    animator->IncreaseSpeed();
    // The strength has lost less than half a unit by now and is still far above 3, so the cut
    // applies and the sum is 13.
    EXPECT_FLOAT_EQ(animator->speedMultiplier, 13);
    EXPECT_EQ(animator->state, States::Second);
    EXPECT_FLOAT_EQ(animator->rotateAmount, amount);
    EXPECT_FLOAT_EQ(Tilt(), tilt);
}

}  // namespace
