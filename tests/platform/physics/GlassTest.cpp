#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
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
    EXPECT_NEAR(cube->GetNode().LocalPosition().z, 0, 1e-4f * s);
    EXPECT_TRUE(InsideGlass(cube->GetNode().WorldPosition(), at, s));
    EXPECT_TRUE(cube->Sleeping());
}

// Dropped one after another nearly on top of each other, three cubes stand in a stack.
TEST_P(GlassTest, ThreeCubesStackStably) {
    Glass glass = MakeGlass({}, s);
    std::vector<RigidBody*> cubes;
    for (Vec3 drop : {Vec3{0.02f, 1.7f, 0}, Vec3{-0.01f, 1.7f, 0.015f}, Vec3{0, 1.7f, -0.02f}}) {
        cubes.push_back(Ice("Ice", drop));
        RunSeconds(0.8f);
    }
    RunSeconds(3);
    ASSERT_EQ(glass.log->entered.size(), 3u);
    std::vector<float> heights;
    for (RigidBody* cube : cubes) {
        Vec3 p = cube->GetNode().WorldPosition();
        EXPECT_TRUE(InsideGlass(p, {}, s));
        EXPECT_TRUE(cube->Sleeping());
        heights.push_back(p.y);
    }
    for (size_t level = 0; level < heights.size(); ++level)
        EXPECT_NEAR(heights[level], RestingHeight() + 2 * half * level, 0.05f * half);
}

// Drops onto the rim and beside it: each cube ends at rest, inside the glass or on the counter
// around it, never stuck in a wall or balanced on an edge.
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
        auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
        bool onBottomOrFoot = near(p.y, kGlassBottom + 0.125f);
        bool inside = radial < kGlassInner && onBottomOrFoot;
        bool outside = radial > kGlassInner + 0.05f && (near(p.y, 0.125f) || onBottomOrFoot);
        EXPECT_TRUE(inside || outside) << p.x << " " << p.y << " " << p.z;
        cube->GetNode().SetActive(false);
    }
    EXPECT_GT(glass.log->entered.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GlassTest, ::testing::Values(1.0f, 0.065f));

}  // namespace
