/*
 * Checks curve sampling at two levels. The parameterized suite calls SampleCurve directly on a
 * hand-built curve, without a scene. The ClipCurveTest fixture writes a clip and a scene, lets the
 * player start by itself, and then reads the poses that the clip has put on the nodes. Time moves
 * on through Frames, a quarter second per frame, so the expected values follow from the number of
 * frames run so far.
 */
#include <gtest/gtest.h>

#include "tests/platform/animation/AnimationFixture.h"

namespace {

using engine::ClipCurve;
using engine::ClipInterpolation;
using engine::ClipProperty;
using engine::Vec4;

struct SampleCase {
    const char* label;
    ClipInterpolation interpolation;
    float time;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.label;
}

class CurveSampleTest : public ::testing::TestWithParam<SampleCase> {};

// Keys: x 2 at 1 s, 6 at 3 s, 0 at 4 s.
TEST_P(CurveSampleTest, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    const SampleCase& c = GetParam();
    ClipCurve curve;
    curve.property = ClipProperty::Position;
    curve.interpolation = c.interpolation;
    // The first key lies at 1 s, not 0, so a time of 0 tests the hold before the curve. The
    // segments differ in length and direction, which shows a fraction taken over the wrong one.
    curve.keys = {{1, {2, 0, 0, 0}}, {3, {6, 0, 0, 0}}, {4, {0, 0, 0, 0}}};
    EXPECT_FLOAT_EQ(engine::SampleCurve(curve, c.time).x, c.expected);
}

// LinearQuarter: (1.5 - 1) / (3 - 1) = 0.25, so 2 + 4 * 0.25 = 3. LinearSecondSegment: halfway
// from 6 down to 0 is 3. Smooth eases the fraction as 3u^2 - 2u^3: for u = 0.25 that is 0.1875 -
// 0.03125 = 0.15625, and for u = 0.5 it stays 0.5, giving 4. The labels become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveSampleTest,
    ::testing::Values(SampleCase{"BeforeFirstKey", ClipInterpolation::Linear, 0, 2},
                      SampleCase{"OnAKey", ClipInterpolation::Linear, 3, 6},
                      SampleCase{"LinearQuarter", ClipInterpolation::Linear, 1.5f, 3},
                      SampleCase{"LinearSecondSegment", ClipInterpolation::Linear, 3.5f, 3},
                      SampleCase{"AfterLastKey", ClipInterpolation::Linear, 9, 0},
                      SampleCase{"StepHoldsTheKeyBefore", ClipInterpolation::Step, 2.9f, 2},
                      SampleCase{"StepTakesTheKeyAt", ClipInterpolation::Step, 3, 6},
                      SampleCase{"SmoothQuarter", ClipInterpolation::Smooth, 1.5f,
                                 2 + 4 * 0.15625f},
                      SampleCase{"SmoothMiddle", ClipInterpolation::Smooth, 2, 4}),
    [](const auto& param) { return std::string(param.param.label); });

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Equal rotations may differ in sign; compare what they do to two axes.
void ExpectSameRotation(engine::Quat actual, engine::Quat expected) {
    // One axis would not do: a wrong turn about that same axis leaves it in place. Two different
    // axes fix the whole rotation.
    ExpectNear(actual * engine::Vec3{1, 0, 0}, expected * engine::Vec3{1, 0, 0});
    ExpectNear(actual * engine::Vec3{0, 0, 1}, expected * engine::Vec3{0, 0, 1});
}

class ClipCurveTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The empty path means the player's own node. Arm and Hand get the same 0 to 270 degree
        // keys, one as euler and one as rotation, to show that the two properties interpolate
        // differently. Nowhere/Else matches no node in the scene below, and the other curves must
        // still play.
        assets.Write("resources/Clips/Rig.json", R"({"length": 1, "curves": [
            {"path": "", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [4, 0, 8]}]},
            {"path": "Arm/Hand", "property": "scale", "interpolation": "step",
             "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [3, 3, 3]}]},
            {"path": "Arm", "property": "euler", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 270, 0]}]},
            {"path": "Arm/Hand", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 270, 0]}]},
            {"path": "Lamp", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.75, "v": false}]},
            {"path": "Nowhere/Else", "property": "position", "keys": [{"t": 0, "v": [1, 1, 1]}]}]})");
        // Lamp starts inactive, so finding it active later proves that the curve switched it on.
        Start(R"({"nodes": [{"name": "rig", "components": [
            {"type": "ClipPlayer", "defaultClip": "Clips/Rig", "playOnActivate": true}],
            "children": [{"name": "Arm", "children": [{"name": "Hand"}]},
                         {"name": "Lamp", "active": false, "components": [{"type": "AnimProbe"}]}]}]})");
        rig = engine->FindNode("rig");
        arm = engine->FindNode("rig/Arm");
        hand = engine->FindNode("rig/Arm/Hand");
        lamp = engine->FindNode("rig/Lamp");
    }
    engine::Node* rig = nullptr;
    engine::Node* arm = nullptr;
    engine::Node* hand = nullptr;
    engine::Node* lamp = nullptr;
};

TEST_F(ClipCurveTest, SamplesThePlayersNodeAndDescendantsByPath) {
    Frames(1);  // t = 0.25
    // A quarter of the way from (0, 0, 0) to (4, 0, 8).
    ExpectNear(rig->LocalPosition(), {1, 0, 2});
    ExpectNear(hand->LocalScale(), {1, 1, 1});
    // Euler keys interpolate as plain numbers: 270 * 0.25 = 67.5, the long way round.
    ExpectSameRotation(arm->LocalRotation(), engine::Quat::Euler(0, 67.5f, 0));
    // The shorter arc: 270 degrees about y is -90, so a quarter of the way is -22.5.
    ExpectSameRotation(hand->LocalRotation(), engine::Quat::Euler(0, -22.5f, 0));
    EXPECT_TRUE(lamp->ActiveSelf());
    Frames(1);  // t = 0.5
    // The step key at 0.5 counts as soon as the time reaches it.
    ExpectNear(hand->LocalScale(), {3, 3, 3});
    ExpectSameRotation(arm->LocalRotation(), engine::Quat::Euler(0, 135, 0));
}

TEST_F(ClipCurveTest, DrivesTheActiveFlagAndHoldsTheLastPoseAtTheEnd) {
    auto* player = rig->GetComponent<engine::ClipPlayer>();
    auto* lampProbe = lamp->GetComponent<AnimProbe>();
    Frames(1);
    EXPECT_TRUE(lampProbe->IsLive());
    Frames(2);  // t = 0.75
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_FALSE(lampProbe->IsLive());
    // Six frames make 1.5 s, well past the clip's length of 1.
    Frames(3);
    EXPECT_FALSE(player->IsPlaying());
    ExpectNear(rig->LocalPosition(), {4, 0, 8});
    ExpectSameRotation(arm->LocalRotation(), engine::Quat::Euler(0, 270, 0));
    // Moved by the game after the end, the node stays where the game put it.
    rig->SetLocalPosition({9, 9, 9});
    Frames(1);
    ExpectNear(rig->LocalPosition(), {9, 9, 9});
}

}  // namespace
