/*
 * Checks the authored bar scene against what the game code expects of it: child order, layers,
 * names, sizes and what the camera sees. The fixture loads the scene, and the tests then pose
 * nodes by hand, setting a station at its counter position and the camera at the last pose of a
 * clip, and measure world boxes or project points to the screen. Helpers walk the node tree to
 * gather renderers and their bounds. Poses are written to the live nodes, so the loops over
 * stations move each one away again before the next, and the stream helpers put back what they
 * turn or stretch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "platform/animation/Clip.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowFit.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/BarFixture.h"

namespace {

using engine::Node;
using engine::Quat;
using engine::Vec3;

// A layer index, not a mask: nodes are compared with it directly, while the raycast needs the bit,
// 1u << 9 = 512.
constexpr int kBottleLayer = 9;

using Box = engine::BoundingBox;

// Whether the boxes share some volume (touching is not enough).
bool Overlaps(const Box& a, const Box& b) {
    // The spans must cross on all three axes. With x spans 0..1 and 1..2 the test 1 < 1 fails, so
    // boxes that share a face do not overlap.
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y &&
           a.lo.z < b.hi.z && b.lo.z < a.hi.z;
}

// The world box around a renderer's mesh as its node stands now.
Box WorldBounds(const engine::MeshRenderer& renderer) {
    // The result is a snapshot: after a node or one of its parents is moved or turned, the bounds
    // have to be asked for again.
    Box mesh;
    mesh.Add(renderer.GetMesh().boundsMin);
    mesh.Add(renderer.GetMesh().boundsMax);
    return engine::Through(mesh, renderer.GetNode().WorldMatrix());
}

template <class F>
void ForEachNode(Node& node, const F& visit) {
    // Parents come before their children, and inactive nodes are visited too. Everything built on
    // this, Renderers and Bounds included, therefore also counts hidden parts such as a bottle's
    // glow.
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        ForEachNode(*node.Child(i), visit);
}

std::vector<engine::MeshRenderer*> Renderers(Node& root) {
    std::vector<engine::MeshRenderer*> out;
    ForEachNode(root, [&](Node& n) {
        if (auto* r = n.GetComponent<engine::MeshRenderer>()) out.push_back(r);
    });
    return out;
}

Box Bounds(Node& root) {
    Box box;
    for (engine::MeshRenderer* r : Renderers(root)) {
        Box b = WorldBounds(*r);
        box.Add(b.lo);
        box.Add(b.hi);
    }
    return box;
}

// What the tests expect of one station. Its bottles are the children of the station's child 1.
struct StationCase {
    const char* node;
    size_t bottles;
    Quat pour;         // the bottles' pouring rotation
    float fullLength;  // x scale of a standing stream
};

// The order matters: tests pick the two-shot and three-shot stations by index 1 and 2, and
// kIceViews is matched to this table by position.
const StationCase kStations[] = {
    {"OneShotDrinkCounter", 3, Quat::Euler(110, 0, 0), 0.1f},
    {"TwoShotDrinksCounter", 7, Quat::Euler(70, 270, 180), 0.1f},
    {"ThreeShotDrinksCounter", 7, Quat::Euler(70, 270, 180), 0.1f},
};

// The bar as authored, before its first frame.
class BarArt : public BarFixture {
protected:
    RealBarOptions Options() const override { return {.newGame = true}; }
    void SetUp() override {
        BarFixture::SetUp();
        engine->LoadSceneNow(1);
    }

    Node& Station(const StationCase& c) {
        Node* station = engine->FindNode(c.node);
        EXPECT_NE(station, nullptr) << c.node;
        return *station;
    }
    // The station's authored place at the counter, glass holder, view clip and ice depth.
    game::DrinkStation& Data(const StationCase& c) {
        return *Station(c).GetComponent<game::DrinkStation>();
    }
    // Puts the main camera where a camera clip ends.
    engine::Camera& CameraAtEndOf(const std::string& clip) {
        Node* node = engine->FindNode("Main Camera");
        const auto* anim = engine->GetAssets().Load<engine::Clip>("Animations/Camera/" + clip);
        // Nothing is played: each curve is evaluated once at the clip's length, so the pose stands
        // without running a frame. The camera keeps it afterwards, and a property that the next
        // clip has no curve for stays as this one left it.
        for (size_t i = 0; i < anim->Curves().size(); ++i)
            anim->ApplyCurve(i, *node, anim->Length());
        return *node->GetComponent<engine::Camera>();
    }
};

void ExpectPourableBottle(Node& bottle) {
    SCOPED_TRACE(bottle.Path());
    EXPECT_EQ(bottle.Layer(), kBottleLayer);
    EXPECT_NE(bottle.GetComponent<engine::Collider>(), nullptr);
    // The children are reached by index below, so the count is checked first. A failed ASSERT
    // leaves only this function, and the caller goes on with its next bottle.
    ASSERT_GE(bottle.ChildCount(), 3u);
    auto* glow = bottle.Child(1)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->GetMaterial().GetShader(), nullptr);
    EXPECT_EQ(glow->GetMaterial().GetShader()->tint, "_BaseColor");
    EXPECT_TRUE(glow->GetMaterial().Transparent());
    // At rest the glow is off, and so is the stream, but the stream's parent is on, so that parent
    // does not hide the stream once it is switched on.
    EXPECT_FALSE(bottle.Child(1)->ActiveSelf());
    EXPECT_TRUE(bottle.Child(2)->ActiveSelf());
    ASSERT_GE(bottle.Child(2)->ChildCount(), 1u);
    Node& stream = *bottle.Child(2)->Child(0);
    EXPECT_FALSE(stream.ActiveSelf());
    // A stream at rest has no length along x; fullLength in StationCase is the scale it has when
    // standing.
    EXPECT_EQ(stream.LocalScale().x, 0.0f);
    auto* pour = stream.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(pour, nullptr);
    ASSERT_NE(pour->GetMaterial().GetShader(), nullptr);
    EXPECT_EQ(pour->GetMaterial().GetShader()->name, "Stream");
    EXPECT_TRUE(pour->GetMaterial().HasColor("_MainColor"));
}

TEST_F(BarArt, StationsHaveTheChildLayoutTheServiceAddresses) {
    for (const StationCase& c : kStations) {
        SCOPED_TRACE(c.node);
        Node& station = Station(c);
        // The child index must be below the count, hence GT and not GE. A negative index turns
        // into a huge size_t and fails here as well.
        ASSERT_GT(station.ChildCount(), static_cast<size_t>(Data(c).glassHolderChild));
        ASSERT_EQ(station.Child(1)->ChildCount(), c.bottles);
        for (size_t i = 0; i < c.bottles; ++i)
            ExpectPourableBottle(*station.Child(1)->Child(i));
        // The service removes every child of the holder after each order.
        Node& holder = *Data(c).GlassHolder();
        EXPECT_EQ(holder.ChildCount(), 0u);
        // A holder on the bottle layer would be picked up by raycasts meant for bottles.
        EXPECT_NE(holder.Layer(), kBottleLayer);
    }
}

// The lemon view shows a two-shot glass in the middle of the screen, its slice in sight when
// it faces the player, above the tap hint; on a phone screen and on a narrower one.
TEST_F(BarArt, TheLemonViewCentresTheGlassAboveTheTapHint) {
    Node& station = Station(kStations[1]);
    Node* glass =
        engine->Instantiate(*engine->GetAssets().Load<engine::Template>("Glasses/Glass1"));
    glass->SetParent(Data(kStations[1]).GlassHolder(), false);
    // Half a turn about y brings the slice round to the side this test looks at.
    glass->Child(3)->SetLocalRotation(Quat::Euler(0, 180, 0));
    Node* hint = engine->FindNode("Canvas/LemonRotator/Hint/Backdrop");
    ASSERT_NE(hint, nullptr);
    for (engine::Vec2 size : {engine::Vec2{720, 1280}, engine::Vec2{640, 1280}}) {
        SCOPED_TRACE(size.x);
        engine::Screen::Of(*engine).SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // The frame lays the canvas out for the new screen size, which the hint's rectangle is
        // read from below. The station and camera are posed after it, so nothing that runs in the
        // frame can undo the pose.
        engine->RunFrame(1.0f / 60);
        station.SetWorldPosition(Data(kStations[1]).counterPosition);
        engine::Camera& camera = CameraAtEndOf("TwoShotLemonAnim");
        const Vec3 middle = camera.WorldToScreenPoint(glass->WorldPosition() + Vec3{0, 0.075f, 0});
        // On the 720 by 1280 screen the glass's middle may lie 72 pixels to either side of x 360
        // and 128 above or below y 640.
        EXPECT_NEAR(middle.x, size.x / 2, 0.1f * size.x);
        EXPECT_NEAR(middle.y, size.y / 2, 0.1f * size.y);
        const Vec3 slice = camera.WorldToScreenPoint(glass->Child(3)->Child(0)->WorldPosition());
        EXPECT_NEAR(slice.x, size.x / 2, 0.1f * size.x);
        const Vec3 bottom = camera.WorldToScreenPoint(glass->WorldPosition());
        const float hintTop = hint->GetComponent<engine::RectTransform>()->ScreenRect().Max().y;
        // Screen y grows upward for the camera and the rectangle alike, so the glass's foot clears
        // the hint when its y is the larger one.
        EXPECT_GT(bottom.y, hintTop);
    }
}

TEST_F(BarArt, ThreeShotStationHasItsMixerAndTonicBottle) {
    Node& station = Station(kStations[2]);
    // Child 2 is the mixer and child 5 the tonic bottle, so the station needs at least six
    // children.
    ASSERT_GE(station.ChildCount(), 6u);
    Node& mixer = *station.Child(2);
    EXPECT_NEAR(mixer.LocalPosition().x, 1.268f, 1e-6f);
    EXPECT_NEAR(mixer.LocalPosition().z, 0.09f, 1e-6f);
    ASSERT_GE(mixer.ChildCount(), 3u);
    EXPECT_FALSE(mixer.Child(0)->ActiveSelf());
    EXPECT_NE(mixer.Child(0)->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(mixer.Child(2)->ActiveSelf());
    auto* stream = mixer.Child(2)->Child(0)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->GetMaterial().HasColor("_MainColor"));
    EXPECT_TRUE(stream->GetMaterial().HasFloat("_XPos"));
    // The tonic bottle stands outside the row of child 1 but must meet the same rules as the
    // bottles in it.
    ExpectPourableBottle(*station.Child(5));
}

TEST_F(BarArt, PickableNodesAreExactlyTheBottlesEachWithItsOwnName) {
    // A multiset keeps repeated names, so an extra pickable node that shares a bottle's name still
    // makes the two collections differ.
    std::multiset<std::string> pickable;
    for (const auto& root : engine->Roots())
        ForEachNode(*root, [&](Node& n) {
            if (n.Layer() == kBottleLayer) pickable.insert(n.Name());
        });
    std::multiset<std::string> bottles;
    for (const StationCase& c : kStations) {
        Node& row = *Station(c).Child(1);
        for (size_t i = 0; i < row.ChildCount(); ++i)
            bottles.insert(row.Child(i)->Name());
    }
    bottles.insert(Station(kStations[2]).Child(5)->Name());
    EXPECT_EQ(pickable, bottles);
    // The comparison above would hold even if two bottles had the same name. The set drops
    // repeats, so equal sizes prove the names distinct: with the counts in kStations that is 3 + 7
    // + 7 and the tonic bottle, 18 names.
    EXPECT_EQ(std::set<std::string>(bottles.begin(), bottles.end()).size(), bottles.size());
}

// With the stream at full length, where its ends are in the world: {near, far}.
std::pair<Vec3, Vec3> FullStream(Node& stream, float length, float step) {
    // The mesh is taken to reach from -4.8 to 4.8 along x, and scaling works from its middle.
    // Moving it by step * length keeps the near end in place: at length 0.1 and step 4.8 the
    // middle moves 0.48 and the near end lies 0.48 behind it, back at the start for a stream that
    // is not turned. A negative step grows the stream the other way and swaps the ends.
    Vec3 start = stream.LocalPosition();
    stream.SetLocalScale({length, 1, 1});
    stream.SetLocalPosition({start.x + step * length, start.y, start.z});
    // This is a reference to the node's matrix, so both ends are worked out before the stream is
    // put back.
    const engine::Mat4& world = stream.WorldMatrix();
    std::pair<Vec3, Vec3> ends{world.TransformPoint({-4.8f * (step > 0 ? 1 : -1), 0, 0}),
                               world.TransformPoint({4.8f * (step > 0 ? 1 : -1), 0, 0})};
    stream.SetLocalPosition(start);
    // The stream is left at zero length, not at the scale it came with; the caller's bounds rely
    // on that.
    stream.SetLocalScale({0, 1, 1});
    return ends;
}

// A stream that leaves the mouth and falls nearly straight down into what stands below.
void ExpectFallsFromTheMouth(Node& pourer, Quat pour, float length, float step) {
    SCOPED_TRACE(pourer.Path());
    Quat rest = pourer.LocalRotation();
    pourer.SetLocalRotation(pour);
    auto [nearEnd, farEnd] = FullStream(*pourer.Child(2)->Child(0), length, step);
    Vec3 fall = farEnd - nearEnd;
    float drop = nearEnd.y - farEnd.y;
    EXPECT_GT(drop, 0.15f);
    EXPECT_LT(drop, 0.35f);
    // The ratio is the cosine of the angle to the vertical, so 0.97 allows a lean of about 14
    // degrees: a stream 0.25 long has to drop more than 0.2425.
    EXPECT_GT(drop / engine::Length(fall), 0.97f);
    // It starts at the pourer's mouth and leaves the pourer below it.
    Box body = Bounds(pourer);
    // FullStream has brought the stream back to zero length, so the body's box is not stretched
    // along the pour. The box is widened by 0.02 on each side because the near end may lie just
    // outside the mouth.
    Box lip;
    lip.Add(body.lo - Vec3{0.02f, 0.02f, 0.02f});
    lip.Add(body.hi + Vec3{0.02f, 0.02f, 0.02f});
    Box start;
    start.Add(nearEnd);
    start.Add(nearEnd + Vec3{1e-4f, 1e-4f, 1e-4f});
    EXPECT_TRUE(Overlaps(start, lip));
    // The far end has to come out below the lowest point of the turned pourer, or the stream would
    // end beside it.
    EXPECT_LT(farEnd.y, body.lo.y);
    pourer.SetLocalRotation(rest);
}

TEST_F(BarArt, FullStreamsFallStraightDownAtThePouringRotations) {
    for (const StationCase& c : kStations) {
        Node& row = *Station(c).Child(1);
        for (size_t i = 0; i < row.ChildCount(); ++i)
            ExpectFallsFromTheMouth(*row.Child(i), c.pour, c.fullLength, 4.8f);
    }
    Node& station = Station(kStations[2]);
    // This bottle's stream grows toward negative x, hence the negative step: at 0.07 its middle
    // moves by -0.336.
    ExpectFallsFromTheMouth(*station.Child(5), Quat::Euler(0, 0, 110), 0.07f, -4.8f);
    Node& mixer = *station.Child(2);
    mixer.Child(2)->SetActive(true);
    ExpectFallsFromTheMouth(mixer, Quat::Euler(0, 0, 250), 0.5f, 4.8f);
}

TEST_F(BarArt, APressOnEachBottleSeenFromItsStationViewHitsThatBottle) {
    auto& physics = engine->GetService<engine::PhysicsWorld>();
    const engine::Vec2 screen = engine::Screen::Of(*engine).Size();
    for (const StationCase& c : kStations) {
        SCOPED_TRACE(c.node);
        Node& station = Station(c);
        // Only the station under test is brought to the counter; the view clip was made for that
        // place.
        station.SetWorldPosition(Data(c).counterPosition);
        engine::Camera& camera = CameraAtEndOf(Data(c).counterAnimName.c_str());
        std::vector<Node*> bottles;
        for (size_t i = 0; i < station.Child(1)->ChildCount(); ++i)
            bottles.push_back(station.Child(1)->Child(i));
        for (Node* bottle : bottles) {
            SCOPED_TRACE(bottle->Name());
            Box box = Bounds(*bottle);
            // The press aims at the middle of the bottle's whole box, hidden parts included, and
            // must land at least 5% of the screen inside each edge.
            Vec3 point = camera.WorldToScreenPoint((box.lo + box.hi) * 0.5f);
            EXPECT_GT(point.x, 0.05f * screen.x);
            EXPECT_LT(point.x, 0.95f * screen.x);
            EXPECT_GT(point.y, 0.05f * screen.y);
            EXPECT_LT(point.y, 0.95f * screen.y);
            engine::RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(camera.ScreenPointToRay({point.x, point.y}), 10.0f,
                                        1u << kBottleLayer, hit));
            // The mask lets only the bottle layer be hit, so a failure here means that a neighbour
            // covers this bottle's middle in the view.
            EXPECT_EQ(hit.node, bottle);
        }
        // Takes the station off the counter, so its bottles do not stand in front of the next
        // one's.
        station.SetWorldPosition(station.WorldPosition() - Vec3{0, 0, 10});
    }
}

TEST_F(BarArt, RoomHasAKeyAndAnAmbientLightAndTheCounterOfTheService) {
    Node* room = engine->FindNode("Room");
    ASSERT_NE(room, nullptr);
    int keys = 0, ambients = 0;
    ForEachNode(*room, [&](Node& n) {
        // The conditional picks which counter to raise. Any light that is not directional counts
        // as ambient.
        if (auto* light = n.GetComponent<engine::Light>())
            (light->kind == engine::Light::Kind::Directional ? keys : ambients) += 1;
    });
    EXPECT_EQ(keys, 1);
    EXPECT_GE(ambients, 1);

    Node* top = room->Find("Counter/Top");
    ASSERT_NE(top, nullptr);
    Box counter = Bounds(*top);
    // The height is held more tightly than the edges because the ice test measures the held cube
    // against a counter top at 1.2.
    EXPECT_NEAR(counter.hi.y, 1.2f, 0.002f);
    EXPECT_NEAR(counter.lo.x, -3.6f, 0.03f);
    EXPECT_NEAR(counter.hi.x, 3.0f, 0.03f);
    EXPECT_NEAR(counter.lo.z, 3.6f, 0.03f);
    EXPECT_NEAR(counter.hi.z, 4.6f, 0.03f);
}

TEST_F(BarArt, CustomersWalkwayAndTheMainViewAreClear) {
    Node* room = engine->FindNode("Room");
    ASSERT_NE(room, nullptr);
    // Customers walk along z 5.2 from the door (x 6.4) to the exit (x -5), about 0.3 deep.
    Box walkway;
    // The depth of 0.3 about z 5.2 gives 5.05 to 5.35. The box starts at y 0.05, so a floor with
    // its top at 0 does not count as an obstacle.
    walkway.Add({-5.0f, 0.05f, 5.05f});
    walkway.Add({6.6f, 1.95f, 5.35f});
    // The view from the camera's rest pose down to the customer at the counter.
    Box sightline;
    sightline.Add({0.8f, 1.5f, 1.9f});
    sightline.Add({1.3f, 2.0f, 4.6f});
    for (engine::MeshRenderer* r : Renderers(*room)) {
        SCOPED_TRACE(r->GetNode().Path());
        Box b = WorldBounds(*r);
        // Whole bounding boxes are compared, so a part that only surrounds the walkway, such as a
        // door frame made as one mesh, fails even though its opening is clear.
        EXPECT_FALSE(Overlaps(b, walkway));
        EXPECT_FALSE(Overlaps(b, sightline));
    }
}

// The camera clip that shows each station at its ice step, in the order of kStations.
const char* const kIceViews[] = {"OneShotBottleAnim", "TwoShot\u0131ceAnim", "ThreeShotDrainAnim"};

// The held cube follows the pointer at the station's drag depth: from a press on the ice
// bucket to the glass it must stay above the counter, and the bucket must show above the
// order panel, on a phone screen and on a narrower one.
TEST_F(BarArt, TheHeldIceCubeStaysAboveTheCounterFromTheBucketToTheGlass) {
    auto* ice = engine->FindNode("Canvas/IcePicking")->GetComponent<game::IceCubeRaycaster>();
    ASSERT_NE(ice, nullptr);
    Node* bucket = engine->FindNode("IceSource");
    ASSERT_NE(bucket, nullptr);
    auto* box = bucket->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The middle of the collider's top face, where a press on the ice would land. The offset is
    // added in world axes, which fits a bucket that is neither turned nor scaled.
    const Vec3 heap = bucket->WorldPosition() + box->center + Vec3{0, box->size.y / 2, 0};
    for (engine::Vec2 size : {engine::Vec2{720, 1280}, engine::Vec2{640, 1280}}) {
        engine::Screen::Of(*engine).SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        engine->RunFrame(1.0f / 60);
        // Read after the frame, when the canvas has been laid out for this screen size.
        const float panelTop = engine->FindNode("Canvas/OrderPanel")
                                   ->GetComponent<engine::RectTransform>()
                                   ->ScreenRect()
                                   .Max()
                                   .y;
        for (size_t k = 0; k < 3; ++k) {
            const StationCase& c = kStations[k];
            SCOPED_TRACE(std::string(c.node) + " at " + std::to_string(size.x));
            Node& station = Station(c);
            station.SetWorldPosition(Data(c).counterPosition);
            // The clip is loaded by the exact name in the table; the second one is spelled with a
            // dotless i, and a plain i would ask for another clip.
            engine::Camera& camera = CameraAtEndOf(kIceViews[k]);
            Vec3 from = camera.WorldToScreenPoint(heap);
            Vec3 to = camera.WorldToScreenPoint(Data(c).GlassHolder()->WorldPosition() +
                                                Vec3{0, 0.06f, 0});
            EXPECT_GT(from.x, 0.08f * size.x);
            EXPECT_LT(from.x, 0.92f * size.x);
            EXPECT_GT(from.y, panelTop + 20);
            // Eleven points, t from 0 to 1 in tenths, along the straight screen line from bucket
            // to glass. All are taken back to the world at one fixed depth, so the height changes
            // along the way and checking the two ends would not be enough.
            for (int i = 0; i <= 10; ++i) {
                const float t = i / 10.0f;
                Vec3 held = camera.ScreenToWorldPoint({from.x + (to.x - from.x) * t,
                                                       from.y + (to.y - from.y) * t,
                                                       Data(c).iceCameraDepth});
                // The limit is 1.22: the counter top at 1.2 plus a small gap.
                EXPECT_GT(held.y, 1.2f + 0.02f) << "at " << t;
            }
            station.SetWorldPosition(station.WorldPosition() - Vec3{0, 0, 10});
        }
    }
}

TEST_F(BarArt, EveryDrinkModelStandsInTheUnlockView) {
    // The record as authored, which the bar plays.
    engine::Camera& camera = CameraAtEndOf("DrinkUnlock");
    const engine::Vec2 screen = engine::Screen::Of(*engine).Size();
    for (const game::Drink& drink : data->AllDrinks) {
        SCOPED_TRACE(drink.drinkName);
        ASSERT_NE(drink.prefab, nullptr);
        // The model gets no parent or position here, so it is the template's own placement that
        // has to fit the view.
        Node* model = engine->Instantiate(*drink.prefab);
        std::vector<engine::MeshRenderer*> parts = Renderers(*model);
        ASSERT_GE(parts.size(), 2u);  // at least the glass and its drink
        Box box = Bounds(*model);
        // The three bits of the number choose high or low on x, y and z: corner 5, binary 101, is
        // high x, low y, high z.
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p = camera.WorldToScreenPoint({corner & 1 ? box.hi.x : box.lo.x,
                                                corner & 2 ? box.hi.y : box.lo.y,
                                                corner & 4 ? box.hi.z : box.lo.z});
            // Checked along with x and y because a point behind the camera can still project to
            // coordinates inside the screen.
            EXPECT_GT(p.z, camera.nearClip);
            EXPECT_GT(p.x, 0.1f * screen.x);
            EXPECT_LT(p.x, 0.9f * screen.x);
            EXPECT_GT(p.y, 0.1f * screen.y);
            EXPECT_LT(p.y, 0.9f * screen.y);
        }
        // Big enough to read: a tenth of the screen's height at least.
        Vec3 low = camera.WorldToScreenPoint({(box.lo.x + box.hi.x) / 2, box.lo.y, box.lo.z});
        // Both points share x and z, so their difference in screen y is the height of one upright
        // line through the model's box.
        Vec3 high = camera.WorldToScreenPoint({(box.lo.x + box.hi.x) / 2, box.hi.y, box.lo.z});
        EXPECT_GT(high.y - low.y, 0.1f * screen.y);
        // Leaves one model at a time in the scene.
        engine->Destroy(model);
    }
}

}  // namespace
