#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

using engine::Collider;
using engine::Node;
using engine::Quat;
using engine::RigidBody;
using engine::Vec3;

namespace {

class SimulationTest : public PhysicsFixture {};

TEST_F(SimulationTest, FastCubeStopsAtAWallInsteadOfPassingIt) {
    // Thrown sideways at a wall: speculative contacts stop it at the wall.
    Glass glass = MakeGlass();
    RigidBody* cube = Cube("Ice", {-1.5f, 0.6f, 0});
    cube->useGravity = false;
    cube->velocity = {40, 0, 0};  // 0.8 units per step, far thicker than the wall
    RunSeconds(1);
    Vec3 p = cube->GetNode().WorldPosition();
    EXPECT_LT(p.x, -kGlassInner - 0.05f);
    EXPECT_TRUE(glass.log->entered.empty());
}

TEST_F(SimulationTest, ReenteringTheTriggerReportsAgain) {
    Glass glass = MakeGlass();
    RigidBody* cube = Cube("Ice", {0, 1.6f, 0});
    RunSeconds(2);
    ASSERT_EQ(glass.log->entered.size(), 1u);
    RunSeconds(1);  // resting inside: no further report
    EXPECT_EQ(glass.log->entered.size(), 1u);

    cube->MovePosition({0, 2.5f, 0});  // lifted out, falls back in
    RunSeconds(2.5f);
    EXPECT_EQ(glass.log->entered.size(), 2u);
    EXPECT_TRUE(InsideGlass(cube->GetNode().WorldPosition()));

    // Deactivating the detector forgets who was inside; its return reports them again.
    glass.detector->SetActive(false);
    RunSeconds(0.1f);
    glass.detector->SetActive(true);
    RunSeconds(0.1f);
    EXPECT_EQ(glass.log->entered.size(), 3u);
}

std::vector<std::string> g_calls;

// Logs its first-frame step and the triggers it hears.
class FirstFrameTriggerLog : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    void OnFirstFrame() override { g_calls.push_back("first"); }
    void OnTriggerEnter(Collider&) override { g_calls.push_back("trigger"); }
};

// Shows its target in its first fixed step.
class FixedStepWaker : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    Node* target = nullptr;
    void OnFixedStep() override {
        if (target) target->SetActive(true);
        target = nullptr;
    }
};

// A trigger shown by a fixed step around a cube hears of the cube in that step's physics,
// after its first-frame step.
TEST_F(SimulationTest, ATriggerShownInAFixedStepHasItsFirstFrameStepBeforeItHearsAnything) {
    g_calls.clear();
    Node* detector = Place("Detector", {0, 0, 0});
    detector->SetActive(false);
    AddBox(detector, {1, 1, 1}, true);
    detector->AddComponent<FirstFrameTriggerLog>();
    Cube("Ice", {0, 0, 0})->useGravity = false;
    Place("Waker", {5, 0, 0})->AddComponent<FixedStepWaker>()->target = detector;
    RunSeconds(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "trigger"}));
}

TEST_F(SimulationTest, RestsOnACounter) {
    StaticBox("Counter", {0, -0.5f, 0}, {4, 1, 4});
    RigidBody* cube = Cube("Ice", {0.3f, 1.0f, -0.2f});
    RunSeconds(2);
    Vec3 p = cube->GetNode().WorldPosition();
    EXPECT_NEAR(p.y, 0.125f, 0.003f);
    EXPECT_NEAR(p.x, 0.3f, 1e-3f);
    EXPECT_NEAR(p.z, -0.2f, 1e-3f);
    EXPECT_TRUE(cube->Sleeping());
    EXPECT_EQ(cube->velocity, Vec3{});
}

TEST_F(SimulationTest, SleeperFallsWhenItsSupportMovesOrGoes) {
    Node* shelf = StaticBox("Shelf", {0, 1, 0}, {1, 0.2f, 1});
    Node* counter = StaticBox("Counter", {3, 1, 0}, {1, 0.2f, 1});
    RigidBody* onShelf = Cube("OnShelf", {0, 1.3f, 0});
    RigidBody* onCounter = Cube("OnCounter", {3, 1.3f, 0});
    RunSeconds(1.5f);
    ASSERT_TRUE(onShelf->Sleeping() && onCounter->Sleeping());
    shelf->SetLocalPosition({0, 0.5f, 0});  // lowered by an animation
    RunSeconds(1);
    EXPECT_NEAR(onShelf->GetNode().WorldPosition().y, 0.5f + 0.1f + 0.125f, 0.005f);
    EXPECT_TRUE(onCounter->Sleeping());  // far from the shelf: left alone
    counter->SetActive(false);           // taken away
    RunSeconds(1);
    EXPECT_LT(onCounter->GetNode().WorldPosition().y, 0);
}

TEST_F(SimulationTest, FrictionHoldsOnAGentleSlopeAndLetsGoOnASteepOne) {
    // Friction 0.4 holds up to atan 0.4 = 21.8 degrees.
    struct Case {
        float degrees;
        bool slides;
    };
    for (Case c : {Case{15, false}, Case{30, true}}) {
        SCOPED_TRACE(c.degrees);
        Quat tilt = Quat::Euler(0, 0, c.degrees);
        Node* board = StaticBox("Board", {0, 0, 0}, {6, 0.2f, 2}, nullptr, tilt);
        Vec3 start = tilt * Vec3{0, 0.1f + 0.125f + 0.005f, 0};
        RigidBody* cube = Cube("Ice", start);
        cube->GetNode().SetLocalRotation(tilt);
        RunSeconds(1.5f);
        float moved = Distance(cube->GetNode().WorldPosition(), start);
        if (c.slides) {
            EXPECT_GT(moved, 0.3f);
        } else {
            EXPECT_LT(moved, 0.01f);
            EXPECT_TRUE(cube->Sleeping());
        }
        board->SetActive(false);
        cube->GetNode().SetActive(false);
    }
}

TEST_F(SimulationTest, GravityCanBeSwitchedOffAndOn) {
    RigidBody* held = Cube("Held", {0, 5, 0});
    RigidBody* flagged = Cube("Flagged", {3, 5, 0});
    held->SetUseGravity(false);
    flagged->useGravity = false;
    RunSeconds(1);
    for (RigidBody* body : {held, flagged}) {
        EXPECT_EQ(body->GetNode().WorldPosition().y, 5);
        EXPECT_TRUE(body->Sleeping());
    }
    held->SetUseGravity(true);
    flagged->useGravity = true;  // the plain field works too, even on a sleeping body
    RunSeconds(0.5f);            // 25 fixed steps of 0.02 s
    // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
    const float drop = 9.81f * 0.02f * 0.02f * 25 * 26 / 2;
    for (RigidBody* body : {held, flagged})
        EXPECT_NEAR(5 - body->GetNode().WorldPosition().y, drop, 1e-3f);
}

TEST_F(SimulationTest, MovePositionAppliesAtTheNextStep) {
    RigidBody* cube = Cube("Ice", {0, 1, 0});
    cube->SetUseGravity(false);
    cube->MovePosition({1, 2, 3});
    EXPECT_EQ(cube->GetNode().WorldPosition(), (Vec3{0, 1, 0}));  // not before the step
    engine.RunFrame(0.02f);
    EXPECT_EQ(cube->GetNode().WorldPosition(), (Vec3{1, 2, 3}));

    // Dragged along a path frame by frame, it follows the pointer.
    for (int i = 1; i <= 30; ++i) {
        Vec3 target{1 + 0.01f * i, 2, 3};
        cube->MovePosition(target);
        engine.RunFrame(0.02f);
        ASSERT_EQ(cube->GetNode().WorldPosition(), target);
    }
    EXPECT_FALSE(cube->Sleeping());
}

TEST_F(SimulationTest, KinematicBodyPushesADynamicOne) {
    StaticBox("Counter", {0, -0.5f, 0}, {10, 1, 10});
    RigidBody* cube = Cube("Ice", {0, 0.125f, 0});
    RunSeconds(1);
    ASSERT_TRUE(cube->Sleeping());
    RigidBody* pusher = Cube("Pusher", {-1, 0.3f, 0}, 0.5f);
    pusher->isKinematic = true;
    for (int i = 1; i <= 60; ++i) {
        pusher->MovePosition({-1 + 0.02f * i, 0.3f, 0});
        engine.RunFrame(0.02f);
    }
    EXPECT_NEAR(pusher->GetNode().WorldPosition().x, 0.2f, 1e-4f);
    EXPECT_GT(cube->GetNode().WorldPosition().x, 0.2f + 0.25f + 0.125f - 0.01f);
    EXPECT_NEAR(cube->GetNode().WorldPosition().y, 0.125f, 0.01f);
}

TEST_F(SimulationTest, BodyInsideAStaticColliderIsPushedOutGently) {
    StaticBox("Block", {0, 0, 0}, {2, 2, 2});
    RigidBody* cube = Cube("Ice", {0, 3, 0});
    cube->SetUseGravity(false);
    cube->MovePosition({0.3f, 0.2f, 0});  // nearest way out: through the +x face
    RunSeconds(1);
    Vec3 p = cube->GetNode().WorldPosition();
    ASSERT_TRUE(IsFinite(p) && IsFinite(cube->velocity));
    EXPECT_NEAR(p.x, 1.125f, 0.003f);
    EXPECT_NEAR(p.y, 0.2f, 1e-4f);
    EXPECT_LT(engine::Length(cube->velocity), 0.01f);  // moved out, not shot out

    // With gravity on and a sphere and capsule buried too: out, finite, calm.
    Node* ball = Place("Ball", {-0.5f, 0.5f, 0.5f});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    RigidBody* ballBody = ball->AddComponent<RigidBody>();
    Node* pill = Place("Pill", {0, -0.9f, 0}, nullptr, Quat::Euler(30, 0, 10));
    pill->AddComponent<engine::CapsuleCollider>()->radius = 0.1f;
    RigidBody* pillBody = pill->AddComponent<RigidBody>();
    RunSeconds(0.5f);
    for (RigidBody* body : {ballBody, pillBody}) {
        Vec3 at = body->GetNode().WorldPosition();
        ASSERT_TRUE(IsFinite(at) && IsFinite(body->velocity));
        EXPECT_LT(engine::Length(body->velocity), 6.0f);
        bool outside =
            std::fabs(at.x) > 1.05f || std::fabs(at.y) > 1.05f || std::fabs(at.z) > 1.05f;
        EXPECT_TRUE(outside) << body->GetNode().Name();
    }
}

TEST_F(SimulationTest, DegenerateShapesAndBadValuesStayFinite) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    StaticBox("ZeroBox", {0, 0.5f, 0}, {0, 0, 0});
    Node* dot = Place("Dot", {0.01f, 1, 0});
    dot->AddComponent<engine::SphereCollider>()->radius = 0;
    RigidBody* dotBody = dot->AddComponent<RigidBody>();
    Node* squashed = Place("Squashed", {0, 2, 0}, nullptr, {}, {0, 1, 0});
    AddBox(squashed, {1, 1, 1});
    RigidBody* squashedBody = squashed->AddComponent<RigidBody>();
    Node* negative = Place("Negative", {0.5f, 3, 0});
    auto* capsule = negative->AddComponent<engine::CapsuleCollider>();
    capsule->radius = -0.2f;
    capsule->height = -1;
    RigidBody* negativeBody = negative->AddComponent<RigidBody>();
    negativeBody->mass = 0;
    RigidBody* wild = Cube("Wild", {-1, 1, 0});
    wild->mass = -3;
    wild->velocity = {std::nanf(""), 0, 0};
    wild->drag = -5;
    RunSeconds(2);
    for (RigidBody* body : {dotBody, squashedBody, negativeBody, wild}) {
        SCOPED_TRACE(body->GetNode().Name());
        Vec3 at = body->GetNode().WorldPosition();
        ASSERT_TRUE(IsFinite(at) && IsFinite(body->velocity));
        EXPECT_GT(at.y, -0.05f);  // on the floor, not through it
        EXPECT_LT(at.y, 1.0f);
    }
}

TEST_F(SimulationTest, StaticPairsNeverReportAndTriggersOnBodiesReachTheBodyNode) {
    Node* zone = Place("Zone", {0, 0, 0});
    AddBox(zone, {2, 2, 2}, true);
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    StaticBox("Wall", {0.5f, 0, 0}, {1, 1, 1});  // static inside a static trigger
    RunSeconds(0.5f);
    EXPECT_TRUE(zoneLog->entered.empty());

    // A falling body with only a trigger child passes through the wall and the zone; the
    // child's node and the body's node both hear of each, and so do the wall and the zone.
    Node* probe = Place("Probe", {0.5f, 3, 0});
    probe->AddComponent<RigidBody>();
    auto* probeLog = probe->AddComponent<TriggerLog>();
    Node* sensor = Place("Sensor", {0, 0, 0}, probe);
    auto* sphere = sensor->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.1f;
    sphere->isTrigger = true;
    auto* sensorLog = sensor->AddComponent<TriggerLog>();
    auto* wallLog = engine.FindNode("Wall")->AddComponent<TriggerLog>();
    RunSeconds(1.2f);

    Collider* zoneCollider = zone->GetComponent<engine::BoxCollider>();
    Collider* wallCollider = engine.FindNode("Wall")->GetComponent<engine::BoxCollider>();
    const std::vector<Collider*> both{zoneCollider, wallCollider};
    EXPECT_EQ(probeLog->entered, both);
    EXPECT_EQ(sensorLog->entered, both);
    EXPECT_EQ(zoneLog->entered, std::vector<Collider*>{sphere});
    EXPECT_EQ(wallLog->entered, std::vector<Collider*>{sphere});
    EXPECT_LT(probe->WorldPosition().y, -2);
}

// Shuts its trigger the first time something enters, as the ice step's end does.
class Closer : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    int calls = 0;
    void OnTriggerEnter(Collider&) override {
        ++calls;
        GetNode().SetActive(false);
    }
};

TEST_F(SimulationTest, DisabledComponentsHearNothingAndACallbackMayCloseTheTrigger) {
    Glass glass = MakeGlass();
    glass.log->SetEnabled(false);
    Cube("Ice", {0, 1.6f, 0});
    RunSeconds(2);
    EXPECT_TRUE(glass.log->entered.empty());

    Node* zone = Place("Zone", {5, 0, 0});
    AddBox(zone, {1, 1, 1}, true);
    auto* closer = zone->AddComponent<Closer>();
    auto* after = zone->AddComponent<TriggerLog>();
    RigidBody* cube = Cube("Falling", {5, 2, 0});
    auto* cubeLog = cube->GetNode().AddComponent<TriggerLog>();
    RunSeconds(1);
    EXPECT_EQ(closer->calls, 1);
    EXPECT_TRUE(after->entered.empty());    // its node went inactive first
    EXPECT_TRUE(cubeLog->entered.empty());  // the trigger left the world before its turn
    EXPECT_FALSE(zone->ActiveSelf());
}

}  // namespace

namespace {

// Restitution: a bouncy cube dropped flat comes back up by about e^2 of its drop; a dull one
// stays down. Each landing is one impact at the speed it met the counter.
TEST_F(SimulationTest, BouncinessSetsTheReboundAndEachLandingIsOneImpact) {
    struct Case {
        float bounciness;
        float rebound;  // share of the drop height regained
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{0.6f, 0.36f}}) {
        SCOPED_TRACE(c.bounciness);
        Node* counter = StaticBox("Counter", {0, -0.5f, 0}, {4, 1, 4});
        counter->SetLayer(3);
        RigidBody* cube = Cube("Ice", {0, 1.125f, 0});
        cube->GetNode().GetComponent<engine::BoxCollider>()->bounciness = c.bounciness;
        std::vector<engine::Impact> impacts;
        float lowest = 10, highestAfter = 0;
        for (int step = 0; step < 150; ++step) {
            World().Step(0.02f);
            for (const engine::Impact& impact : World().Impacts())
                impacts.push_back(impact);
            float y = cube->GetNode().WorldPosition().y;
            lowest = std::min(lowest, y);
            if (!impacts.empty() && impacts.size() < 2 && lowest < 0.13f)
                highestAfter = std::max(highestAfter, y - 0.125f);
        }
        ASSERT_FALSE(impacts.empty());
        // Dropped from 1 unit: it meets the counter at about sqrt(2 g h).
        EXPECT_NEAR(impacts[0].speed, std::sqrt(2 * 9.81f), 0.5f);
        EXPECT_EQ(impacts[0].layers[0], 8);
        EXPECT_EQ(impacts[0].layers[1], 3);
        EXPECT_NEAR(highestAfter, c.rebound, 0.08f);
        if (c.bounciness == 0) {
            EXPECT_EQ(impacts.size(), 1u);  // lying there clinks no more
        }
        EXPECT_TRUE(cube->Sleeping());
        counter->SetActive(false);
        cube->GetNode().SetActive(false);
    }
}

// A capsule lying on a floor rests on the length of it, and a cube on a round rim falls off
// whichever side its centre is on.
TEST_F(SimulationTest, LyingCapsuleRestsAndACubeRollsOffARoundRim) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node* pill = Place("Pill", {0, 0.25f, 0});
    auto* capsule = pill->AddComponent<engine::CapsuleCollider>();
    capsule->direction = engine::CapsuleCollider::Direction::X;
    capsule->radius = 0.2f;
    capsule->height = 2;
    RigidBody* pillBody = pill->AddComponent<RigidBody>();

    Node* rim = Place("Rim", {3, 0.5f, 0});
    auto* bar = rim->AddComponent<engine::CapsuleCollider>();
    bar->direction = engine::CapsuleCollider::Direction::Z;
    bar->radius = 0.05f;
    bar->height = 2;
    RigidBody* cube = Cube("Ice", {3.03f, 0.5f + 0.05f + 0.126f, 0.4f});
    RunSeconds(3);

    Vec3 p = pill->WorldPosition();
    EXPECT_NEAR(p.y, 0.2f, 0.005f);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_LT(std::fabs((pill->WorldRotation() * Vec3{1, 0, 0}).y), 0.01f);  // still lying
    EXPECT_TRUE(pillBody->Sleeping());
    Vec3 c = cube->GetNode().WorldPosition();
    EXPECT_GT(c.x, 3.1f);  // off on the side of its centre
    EXPECT_NEAR(c.y, 0.125f, 0.01f);
    EXPECT_TRUE(cube->Sleeping());
}

}  // namespace
