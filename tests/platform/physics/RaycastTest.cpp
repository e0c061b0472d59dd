/*
 * Builds small scenes of colliders and checks what a ray query against the physics world returns:
 * whether it hits, how far away, at which point, with which normal and on which node. Queries go
 * through Cast, which leaves its result in the fixture's hit field for the checks that follow; the
 * one that leaves triggers out calls the world directly. Scenes are queried as soon as they are
 * built, with no simulation step run. Expected values are worked out by hand from the shapes,
 * except in the last test, which compares the query with a loop over every collider.
 */
#include <cmath>
#include <vector>

#include "platform/math/Random.h"

#include "tests/platform/physics/PhysicsFixture.h"

using engine::Node;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Ray;
using engine::RaycastHit;
using engine::RigidBody;
using engine::Vec3;

namespace {

class RaycastTest : public PhysicsFixture {
protected:
    // Clears hit before asking, so a miss can't leave the previous ray's result behind for later
    // checks to read.
    bool Cast(Ray ray, float maxDistance = 100, uint32_t mask = PhysicsWorld::kAllLayers) {
        hit = RaycastHit{};
        return World().Raycast(ray, maxDistance, mask, hit);
    }
    // The distance is in world units whatever the length of the ray's direction, so the expected
    // point is rebuilt from the normalized direction. A failed ASSERT_TRUE leaves only this
    // helper: the calling test carries on with its next line.
    void ExpectHit(Ray ray, float distance, Vec3 normal) {
        ASSERT_TRUE(Cast(ray));
        EXPECT_NEAR(hit.distance, distance, 1e-4f);
        Vec3 unit = engine::Normalized(ray.direction);
        Vec3 point = ray.origin + unit * distance;
        EXPECT_NEAR(hit.point.x, point.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, point.y, 1e-4f);
        EXPECT_NEAR(hit.point.z, point.z, 1e-4f);
        EXPECT_NEAR(hit.normal.x, normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, normal.z, 1e-4f);
    }
    // Result of the latest query; each Cast overwrites it, so check it before casting again.
    RaycastHit hit;
};

TEST_F(RaycastTest, BoxFaceAndRotatedScaledBoxes) {
    StaticBox("Box", {0, 0, 5}, {2, 2, 2});
    // The box is 2 deep around z 5, so its near face is at z 4 and faces back along the ray.
    ExpectHit({{0, 0, 0}, {0, 0, 1}}, 4, {0, 0, -1});
    ExpectHit({{0, 0, 0}, {0, 0, 7}}, 4, {0, 0, -1});  // direction need not be unit
    ExpectHit({{0, 9, 5}, {0, -1, 0}}, 8, {0, 1, 0});
    EXPECT_FALSE(Cast({{1.5f, 0, 0}, {0, 0, 1}}));  // passes beside it
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, -1}}));    // behind the origin
}

TEST_F(RaycastTest, RotatedBox) {
    // Turned 45 degrees about y: the cross-section is the diamond |x| + |z - 5| <= sqrt 2.
    StaticBox("Diamond", {0, 0, 5}, {2, 2, 2}, nullptr, Quat::Euler(0, 45, 0));
    const float s = std::sqrt(0.5f);
    // At x 0.2 the diamond reaches sqrt 2 - 0.2 = 1.214 to either side of z 5, so the ray enters
    // at about 3.786. The sign of x decides which of the two slanted faces it meets, and so the
    // sign of the normal's x.
    ExpectHit({{0.2f, 0, 0}, {0, 0, 1}}, 5 - (std::sqrt(2.0f) - 0.2f), {s, 0, -s});
    ExpectHit({{-0.2f, 0, 0}, {0, 0, 1}}, 5 - (std::sqrt(2.0f) - 0.2f), {-s, 0, -s});
}

TEST_F(RaycastTest, ScaledAndOffsetBox) {
    // Local x (scaled 4) turns onto world -z; the collider's centre is offset along local x.
    Node* node = Place("Plank", {0, 0, 10}, nullptr, Quat::Euler(0, 90, 0), {4, 1, 1});
    auto* box = AddBox(node, {1, 1, 1});
    // The offset is scaled with the node: 0.5 * 4 = 2 units along world -z, from z 10 to z 8.
    box->center = {0.5f, 0, 0};  // world (0, 0, 8): spans z 6..10
    ExpectHit({{0, 0, 0}, {0, 0, 1}}, 6, {0, 0, -1});
    ExpectHit({{0, 0.4f, 20}, {0, 0, -1}}, 10, {0, 0, 1});
    EXPECT_FALSE(Cast({{0, 0.6f, 0}, {0, 0, 1}}));  // y half extent is 0.5
}

TEST_F(RaycastTest, Sphere) {
    Node* node = Place("Ball", {0, 0, 10});
    node->AddComponent<engine::SphereCollider>()->radius = 2;
    const float rise = std::sqrt(3.0f);
    // One unit off the axis of a sphere of radius 2, the surface is sqrt(4 - 1) = 1.732 before the
    // centre, so the hit is at 8.268. The normal is the offset from the centre, (1, 0, -1.732),
    // divided by the radius.
    ExpectHit({{1, 0, 0}, {0, 0, 1}}, 10 - rise, {0.5f, 0, -rise / 2});
    EXPECT_FALSE(Cast({{2.1f, 0, 0}, {0, 0, 1}}));
}

TEST_F(RaycastTest, CapsuleSideAndCaps) {
    // Along y, radius 0.5, 3 long: core segment y in [-1, 1] around (3, 0, 0).
    Node* node = Place("Pill", {3, 0, 0});
    auto* capsule = node->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    ExpectHit({{0, 0.5f, 0}, {1, 0, 0}}, 2.5f, {-1, 0, 0});
    // The height includes both caps: the top is at y 1.5, which is 3.5 below the origin.
    ExpectHit({{3, 5, 0}, {0, -1, 0}}, 3.5f, {0, 1, 0});
    // The ray runs 0.3 from the axis, so it meets the cap sqrt(0.25 - 0.09) = 0.4 below the cap's
    // centre at y -1. That is y -1.4, or 3.6 from the start.
    ExpectHit({{3.3f, -5, 0}, {0, 1, 0}}, 5 - 1 - 0.4f, {0.6f, -0.8f, 0});  // on the end cap
    EXPECT_FALSE(Cast({{0, 0, 0.6f}, {1, 0, 0}}));
}

TEST_F(RaycastTest, CapsuleAlongXFollowsNodeRotation) {
    // Along local x, turned 90 degrees about z: the capsule stands along world y.
    Node* node = Place("Pill", {0, 0, 4}, nullptr, Quat::Euler(0, 0, 90));
    auto* capsule = node->AddComponent<engine::CapsuleCollider>();
    capsule->direction = engine::CapsuleCollider::Direction::X;
    capsule->radius = 1;
    capsule->height = 6;
    // Without the node's turn the capsule would reach only to y 1 and this ray at y 1.5 would
    // miss.
    ExpectHit({{0, 1.5f, 0}, {0, 0, 1}}, 3, {0, 0, -1});
    ExpectHit({{0, 10, 4}, {0, -1, 0}}, 7, {0, 1, 0});
}

TEST_F(RaycastTest, NearestHitWithinTheDistance) {
    // The farther box is added first, so returning the first collider found would fail.
    StaticBox("Far", {0, 0, 5.5f}, {1, 1, 1});
    StaticBox("Near", {0, 0, 3.5f}, {1, 1, 1});
    ASSERT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}, 10));
    EXPECT_EQ(hit.node->Name(), "Near");
    EXPECT_NEAR(hit.distance, 3, 1e-5f);

    struct Case {
        float faceDistance;
        float maxDistance;
        bool hits;
    };
    // The limit is inclusive: a face at exactly 10 counts as a hit for a distance of 10.
    for (Case c : {Case{10.5f, 10, false}, Case{12, 10, false}, Case{9.9f, 10, true},
                   Case{10, 10, true}, Case{3, 2.5f, false}}) {
        SCOPED_TRACE(c.faceDistance);
        // The box is 1 deep, so centring it 0.5 beyond faceDistance puts its near face exactly
        // there.
        Node* box = StaticBox("Target", {5, 0, c.faceDistance + 0.5f}, {1, 1, 1});
        EXPECT_EQ(Cast({{5, 0, 0}, {0, 0, 1}}, c.maxDistance), c.hits);
        engine.Destroy(box);
        // An inactive box is not hit, so this one can't answer for a later case. The box at 9.9
        // would otherwise make the case at 10 pass by itself.
        box->SetActive(false);
    }
}

TEST_F(RaycastTest, LayerMasks) {
    auto onLayer = [&](const char* name, float z, int layer) {
        StaticBox(name, {0, 0, z}, {1, 1, 1})->SetLayer(layer);
    };
    // Nearer than the ice, yet no mask below finds it, not even the one that names only its layer.
    onLayer("IgnoreRaycast", 1.5f, PhysicsWorld::kIgnoreRaycastLayer);
    onLayer("Ice", 3, 8);
    onLayer("IceSource", 5, 11);
    onLayer("Default", 7, 0);
    // A 32-bit mask has no bit for layer 40. The box is the nearest of all and must stay unhit;
    // wrapped round, 40 would become 8 and answer in place of the ice.
    onLayer("OutOfRange", 0.8f, 40);
    struct Case {
        uint32_t mask;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {PhysicsWorld::kAllLayers, "Ice"},
        {~(1u << PhysicsWorld::kIgnoreRaycastLayer), "Ice"},
        {1u << 11, "IceSource"},
        {(1u << 8) | (1u << 11), "Ice"},
        {1u << 0, "Default"},
        {1u << PhysicsWorld::kIgnoreRaycastLayer, nullptr},
        {0, nullptr},
    };
    // The mask has to filter before the nearest is chosen: with only layer 11 set, the ray goes
    // through the ice at z 3 to the source at z 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        bool found = Cast({{0, 0, 0}, {0, 0, 1}}, 100, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.node->Name(), c.expected);
        }
    }
}

TEST_F(RaycastTest, TriggersAreHitUnlessExcluded) {
    Node* source = Place("IceSource", {0, 0, 3});
    AddBox(source, {1, 1, 1}, true);
    StaticBox("Back", {0, 0, 6}, {1, 1, 1});
    ASSERT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.node, source);
    // The last argument leaves triggers out, so the ray goes on to the solid box behind.
    ASSERT_TRUE(World().Raycast({{0, 0, 0}, {0, 0, 1}}, 100, PhysicsWorld::kAllLayers, hit, false));
    EXPECT_EQ(hit.node->Name(), "Back");
}

TEST_F(RaycastTest, CompoundReportsTheBodyNode) {
    RigidBody* body = Cube("Bottle", {0, 0, 5});
    body->useGravity = false;
    // The position is relative to the body, so the neck is at world (0, 1, 5), clear of the ray at
    // y 0.
    Node* neck = Place("Neck", {0, 1, 0}, &body->GetNode());
    AddBox(neck, {0.2f, 0.5f, 0.2f});
    Node* loose = StaticBox("Loose", {3, 0, 5}, {1, 1, 1});

    ASSERT_TRUE(Cast({{0, 1, 0}, {0, 0, 1}}));
    // The hit names two nodes: the one holding the collider and the one holding the body it
    // belongs to. They differ for the neck and are the same for the body's own box.
    EXPECT_EQ(hit.node, neck);
    EXPECT_EQ(hit.rigidBodyNode, &body->GetNode());
    EXPECT_EQ(hit.collider->AttachedRigidBody(), body);
    ASSERT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.node, &body->GetNode());
    EXPECT_EQ(hit.rigidBodyNode, &body->GetNode());
    ASSERT_TRUE(Cast({{3, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.node, loose);
    EXPECT_EQ(hit.rigidBodyNode, nullptr);

    // Without its body the neck is a static collider of its own.
    body->SetEnabled(false);
    ASSERT_TRUE(Cast({{0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.rigidBodyNode, nullptr);
}

TEST_F(RaycastTest, SeesCurrentPlacementAndActivity) {
    Node* box = StaticBox("Box", {0, 0, 5}, {1, 1, 1});
    box->SetLocalPosition({0, 0, 8});  // no step in between
    ASSERT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
    box->SetActive(false);
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, 1}}));
    box->SetActive(true);
    EXPECT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}));
}

// The origin lies inside both the box and the ball. Neither may be reported, not even where the
// ray leaves it, at 1 and at 3.
TEST_F(RaycastTest, OriginInsideAColliderSkipsIt) {
    StaticBox("Around", {0, 0, 0}, {2, 2, 2});
    Node* ball = Place("Ball", {0, 0, 0});
    ball->AddComponent<engine::SphereCollider>()->radius = 3;
    StaticBox("Ahead", {0, 0, 5}, {1, 1, 1});
    ASSERT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.node->Name(), "Ahead");
}

TEST_F(RaycastTest, BadRaysAndDegenerateShapesGiveNoHitAndNoNaN) {
    StaticBox("Box", {0, 0, 5}, {1, 1, 1});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(Cast({{0, 0, 0}, {nan, 0, 1}}));
    EXPECT_FALSE(Cast({{nan, 0, 0}, {0, 0, 1}}));
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, inf}}));
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, 1}}, -1));
    EXPECT_FALSE(Cast({{0, 0, 0}, {0, 0, 1}}, nan));
    // Cast cleared hit before this last refused ray, so a collider here would mean the query wrote
    // a result while reporting a miss.
    EXPECT_EQ(hit.collider, nullptr);
    // An infinite distance is valid, unlike an infinite direction.
    EXPECT_TRUE(Cast({{0, 0, 0}, {0, 0, 1}}, inf));

    // Zero-size shapes in front of the box: a ray through them still reaches the box.
    StaticBox("Point", {0, 0, 2}, {0, 0, 0});
    Place("Dot", {0, 0, 3})->AddComponent<engine::SphereCollider>()->radius = 0;
    auto* flat = Place("Flat", {0, 0, 3.5f}, nullptr, {}, {0, 0, 0})
                     ->AddComponent<engine::CapsuleCollider>();
    flat->height = 0;
    ASSERT_TRUE(Cast({{0, 0.1f, 0}, {0, 0, 1}}));
    EXPECT_EQ(hit.node->Name(), "Box");
    EXPECT_TRUE(IsFinite(hit.point) && IsFinite(hit.normal));
    // A box flat in y is a rectangle a ray from above can hit.
    StaticBox("Sheet", {0, 1, 0}, {2, 0, 2});
    ASSERT_TRUE(Cast({{0, 4, 0}, {0, -1, 0}}));
    EXPECT_EQ(hit.node->Name(), "Sheet");
    EXPECT_NEAR(hit.distance, 3, 1e-5f);
}

// The nearest hit must be the one a plain test of every collider finds, for shapes turned and
// scaled unevenly below scaled parents.
TEST_F(RaycastTest, AgreesWithTestingEveryColliderInTurn) {
    // The fixed seed is there to repeat the scene from run to run, so a failing ray number can be
    // looked at again.
    engine::Random random(11);
    auto draw = [&](float a, float b) { return random.Range(a, b); };
    std::vector<engine::Collider*> colliders;
    for (int i = 0; i < 60; ++i) {
        Node* parent = Place("Parent", {draw(-4, 4), draw(-4, 4), draw(6, 14)}, nullptr,
                             Quat::Euler(draw(0, 360), draw(0, 360), draw(0, 360)),
                             {draw(0.5f, 2), draw(0.5f, 2), draw(0.5f, 2)});
        Node* node =
            Place("Shape", {draw(-1, 1), 0, 0}, parent, Quat::Euler(0, draw(0, 360), draw(0, 360)),
                  {draw(0.3f, 1.5f), draw(0.3f, 1.5f), draw(0.3f, 1.5f)});
        if (i % 3 == 0) {
            colliders.push_back(AddBox(node, {draw(0.2f, 1), draw(0.2f, 1), draw(0.2f, 1)}));
        } else if (i % 3 == 1) {
            auto* sphere = node->AddComponent<engine::SphereCollider>();
            sphere->radius = draw(0.1f, 0.6f);
            sphere->center = {draw(-0.5f, 0.5f), 0, 0};
            colliders.push_back(sphere);
        } else {
            auto* capsule = node->AddComponent<engine::CapsuleCollider>();
            capsule->radius = draw(0.1f, 0.4f);
            // The draws include heights shorter than the capsule's own diameter, such as 0.2 with
            // a radius of 0.4.
            capsule->height = draw(0.2f, 2);
            capsule->direction = engine::CapsuleCollider::Direction::Z;
            colliders.push_back(capsule);
        }
    }
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        Ray ray{{draw(-1, 1), draw(-1, 1), 0}, {draw(-0.4f, 0.4f), draw(-0.4f, 0.4f), 1}};
        Vec3 unit = engine::Normalized(ray.direction);
        // Starts at the same limit that Cast gets below. Each hit lowers it, so a later collider
        // counts only if it is closer, and a value still at 12 means that nothing was hit.
        float nearest = 12;
        for (engine::Collider* c : colliders) {
            engine::collision::RayHit h;
            if (engine::collision::RayShape(c->WorldShape(), ray.origin, unit, nearest, h))
                nearest = h.distance;
        }
        bool expected = nearest < 12;
        // Stops at the first ray on which the two disagree and prints its number.
        ASSERT_EQ(Cast(ray, 12), expected) << r;
        if (expected) {
            ++hits;
            EXPECT_NEAR(hit.distance, nearest, 1e-5f) << r;
        }
    }
    // Two searches that both find nothing would agree on every ray, so a minimum number of hits is
    // required.
    EXPECT_GT(hits, 50);  // the field is dense enough to test something
}

}  // namespace
