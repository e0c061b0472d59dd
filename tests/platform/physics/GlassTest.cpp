#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Random.h"
#include "tests/platform/physics/PhysicsFixture.h"

using engine::Collider;
using engine::Node;
using engine::Quat;
using engine::RigidBody;
using engine::Vec3;

namespace {

// What the game's ice detector does with a cube that enters: it takes it into the glass.
class TakeIntoParent : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    int taken = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.GetNode().Layer() != 8) return;
        ++taken;
        Node& cube = other.GetNode();
        cube.SetParent(GetNode().Parent(), true);
        Vec3 local = cube.LocalPosition();
        cube.SetLocalPosition({local.x, local.y, 0});
    }
};

// Ice in a glass at two sizes: 25 cm cubes in a 90 cm glass, and the game's own, 1.6 cm cubes
// in a 6 cm glass, where a drop of a few centimetres already crosses a wall's thickness in
// one step.
class GlassTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {
protected:
    float s = GetParam();
    float half = 0.125f * s;  // of a cube
    RigidBody* Ice(const char* name, Vec3 at) { return Cube(name, at * s, 0.25f * s); }
    float RestingHeight() const { return (kGlassBottom + 0.125f) * s; }
};

TEST_P(GlassTest, CubeDroppedIntoAGlassComesToRestInsideHavingEnteredOnce) {
    const Vec3 at = Vec3{2, 0, -1} * s;
    Glass glass = MakeGlass(at, s);
    RigidBody* cube = Ice("Ice", {2.07f, 1.9f, -1.05f});
    auto* cubeLog = cube->GetNode().AddComponent<TriggerLog>();
    RunSeconds(3);

    Vec3 p = cube->GetNode().WorldPosition();
    EXPECT_TRUE(InsideGlass(p, at, s)) << p.x << " " << p.y << " " << p.z;
    EXPECT_NEAR(p.y, RestingHeight(), 0.02f * half);  // on the bottom plate
    EXPECT_TRUE(cube->Sleeping());
    ASSERT_EQ(glass.log->entered.size(), 1u);
    EXPECT_EQ(glass.log->entered[0], cube->GetNode().GetComponent<engine::BoxCollider>());
    // The other direction: the cube hears of the trigger it entered.
    ASSERT_EQ(cubeLog->entered.size(), 1u);
    EXPECT_EQ(cubeLog->entered[0], glass.detector->GetComponent<engine::BoxCollider>());
}

TEST_P(GlassTest, CallbackMayTakeTheCubeIntoTheGlass) {
    const Vec3 at = Vec3{0, 0, 3} * s;
    Glass glass = MakeGlass(at, s);
    auto* taker = glass.detector->AddComponent<TakeIntoParent>();
    RigidBody* cube = Ice("Ice", {0.1f, 1.8f, 3.15f});
    RunSeconds(3);
    EXPECT_EQ(taker->taken, 1);
    EXPECT_EQ(cube->GetNode().Parent(), glass.root);
    // Moved to the middle plane on entry, it lands from there and may turn a little.
    EXPECT_LT(std::fabs(cube->GetNode().LocalPosition().z), 2 * half);
    EXPECT_TRUE(InsideGlass(cube->GetNode().WorldPosition(), at, s));
    EXPECT_TRUE(cube->Sleeping());
}

// How far a cube's faces are turned from lying flat: 0 when one face is down.
float Tilt(const Node& cube) {
    Quat q = cube.WorldRotation();
    float up = 0;
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        up = std::max(up, std::fabs((q * axis).y));
    return std::acos(std::min(up, 1.0f)) * engine::kRadToDeg;
}

// A stack placed exactly stands still and sleeps.
TEST_P(GlassTest, RestingStackStaysStillAndSleeps) {
    MakeGlass({}, s);
    std::vector<RigidBody*> cubes;
    for (int level = 0; level < 3; ++level)
        cubes.push_back(Ice("Ice", {0, kGlassBottom + 0.125f + 0.25f * level + 0.001f, 0}));
    RunSeconds(2);
    for (size_t level = 0; level < cubes.size(); ++level) {
        Vec3 p = cubes[level]->GetNode().WorldPosition();
        EXPECT_NEAR(p.x, 0, 0.15f * half);
        EXPECT_NEAR(p.z, 0, 0.15f * half);
        EXPECT_NEAR(p.y, RestingHeight() + 2 * half * level, 0.05f * half);
        EXPECT_LT(Tilt(cubes[level]->GetNode()), 0.5f);
        EXPECT_TRUE(cubes[level]->Sleeping());
    }
}

// A stack of cubes turned and shifted against each other, so each face meets the next in
// more than four corners: it settles and sleeps instead of rocking.
TEST_P(GlassTest, TurnedStackSettlesAndSleeps) {
    MakeGlass({}, s);
    std::vector<RigidBody*> cubes;
    const float turns[] = {4, 11, 23};
    for (int level = 0; level < 3; ++level) {
        float shift = 0.01f * static_cast<float>(level);
        cubes.push_back(
            Ice("Ice", {shift, kGlassBottom + 0.125f + 0.25f * level + 0.001f, -shift}));
        cubes.back()->GetNode().SetLocalRotation(Quat::Euler({0, turns[level], 0}));
    }
    RunSeconds(3);
    for (RigidBody* cube : cubes) {
        EXPECT_TRUE(InsideGlass(cube->GetNode().WorldPosition(), {}, s));
        EXPECT_TRUE(cube->Sleeping());
    }
}

// Dropped one after another nearly on the same point, the cubes turn off each other and end
// side by side or leaning, lying still inside, asleep.
TEST_P(GlassTest, CubesDroppedOnEachOtherSettleBesideEachOther) {
    Glass glass = MakeGlass({}, s);
    std::vector<RigidBody*> cubes;
    for (Vec3 drop : {Vec3{0.02f, 1.7f, 0}, Vec3{0.1f, 1.7f, 0.015f}, Vec3{-0.08f, 1.7f, -0.05f}}) {
        cubes.push_back(Ice("Ice", drop));
        RunSeconds(0.8f);
    }
    RunSeconds(3);
    ASSERT_EQ(glass.log->entered.size(), 3u);
    std::vector<Vec3> rest;
    float highest = 0;
    for (RigidBody* cube : cubes) {
        Vec3 p = cube->GetNode().WorldPosition();
        EXPECT_TRUE(InsideGlass(p, {}, s));
        EXPECT_TRUE(cube->Sleeping());
        rest.push_back(p);
        highest = std::max(highest, p.y);
    }
    EXPECT_LT(highest, RestingHeight() + 2.5f * half);  // no column of three
    RunSeconds(2);
    for (size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(cubes[i]->GetNode().WorldPosition(), rest[i]);
}

// A cube landing half over a resting one tips off it, turning, and lies flat beside it.
TEST_P(GlassTest, CubeLandingHalfOverAnotherTurnsAndFallsBesideIt) {
    StaticBox("Counter", Vec3{0, -0.5f, 0} * s, Vec3{8, 1, 8} * s);
    RigidBody* below = Ice("Below", {0, 0.126f, 0});
    RunSeconds(1);
    ASSERT_TRUE(below->Sleeping());
    RigidBody* dropped = Ice("Dropped", {0.2f, 0.6f, 0.03f});
    float mostTilt = 0;
    for (int frame = 0; frame < 180; ++frame) {
        engine.RunFrame(1.0f / 60);
        mostTilt = std::max(mostTilt, Tilt(dropped->GetNode()));
    }
    Vec3 p = dropped->GetNode().WorldPosition() / s;
    EXPECT_GT(mostTilt, 20.0f);                 // it turned on the way
    EXPECT_NEAR(p.y, 0.125f, 0.01f);            // on the counter, not on the other cube
    EXPECT_GT(p.x, 0.25f - 0.01f);              // beside it
    EXPECT_LT(Tilt(dropped->GetNode()), 1.0f);  // on a face
    EXPECT_TRUE(dropped->Sleeping());
    EXPECT_NEAR(below->GetNode().WorldPosition().y / s, 0.125f, 0.01f);
}

// Drops onto the rim and beside it: each cube ends at rest, inside the glass or outside its
// walls, never stuck in a wall or balanced on the rim.
TEST_P(GlassTest, CubesDroppedAnywhereOverTheGlassSettleInsideOrOutside) {
    StaticBox("Counter", Vec3{0, -0.5f, 0} * s, Vec3{8, 1, 8} * s);
    Glass glass = MakeGlass({}, s);
    engine::Random random(5);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        Vec3 drop{random.Range(-0.7f, 0.7f), random.Range(1.4f, 2.0f), random.Range(-0.7f, 0.7f)};
        RigidBody* cube = Ice("Ice", drop);
        cube->GetNode().SetLocalRotation(Quat::Euler(0, random.Range(0.0f, 90.0f), 0));
        RunSeconds(3);
        Vec3 p = cube->GetNode().WorldPosition() / s;
        ASSERT_TRUE(IsFinite(p));
        EXPECT_TRUE(cube->Sleeping()) << p.x << " " << p.y << " " << p.z;
        float radial = std::hypot(p.x, p.z);
        bool inside = radial < kGlassInner && p.y < kGlassBottom + 0.125f * 1.8f;
        bool outside = radial > kGlassInner + 0.05f && p.y < 0.125f * 1.8f;
        EXPECT_TRUE(inside || outside) << p.x << " " << p.y << " " << p.z;
        cube->GetNode().SetActive(false);
    }
    EXPECT_GT(glass.log->entered.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlassTest, ::testing::Values(1.0f, 0.065f));

}  // namespace
