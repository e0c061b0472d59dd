#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/LemonRotator.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/GlassAnimator.h"
#include "game/pouring/GlassIceDetector.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "tests/support/BarFixture.h"

using engine::Vec2;
using engine::Vec3;
using game::IceCubeRaycaster;

namespace {

// An order the bar is made to take, and the glass it is served in: the glass's inner walls
// from its middle, its bottom and its rim (local heights); cubes are 0.02 wide.
struct Order {
    const char* name;
    int32_t drink;  // catalogue index, the one drink left unlocked
    int32_t kind;
    const char* iceView;  // the camera clip that shows the station at its ice step
    float innerRadius, bottom, rim;
};

const Order kWhiskey{"Whiskey", 0, 0, "OneShotBottleAnim", 0.0235f, 0.016f, 0.09f};
const Order kCosmopolitan{"Cosmopolitan", 9, 2, "ThreeShotDrainAnim", 0.04f, 0.088f, 0.208f};

// The real bar at the ice step of the day's first order, played with injected pointer events.
class IceStep : public BarFixture {
protected:
    // The order's glass set out at its station, the camera on the station after the pour
    // and the ice step opened as the station opens it.
    void OpenIceStep(const Order& o = kWhiskey) {
        order = o;
        for (size_t i = 0; i < data->AllDrinks.size(); ++i)
            data->AllDrinks[i].locked = static_cast<int32_t>(i) != order.drink;
        StartDay();
        ASSERT_TRUE(RunUntil([this] { return Glass() != nullptr; }));
        ASSERT_EQ(game::GameManager::currentCustomer->sipiciesID, order.kind);
        game::MainCameraController::animName = order.iceView;
        game::MainCameraController::ProcessAnimation();
        Frames(60);
        game::CanvasController::Instance->EnableIceCubeRaycaster();
        Frames(1);
        detector = Glass()->Child(2)->GetComponent<game::GlassIceDetector>();
        ASSERT_NE(detector, nullptr);
    }

    // The station of the order's kind and the glass in its holder.
    engine::Node* Station() const {
        switch (order.kind) {
            case 1:
                return &game::TwoShotDrinksCounter::Instance->GetNode();
            case 2:
                return &game::ThreeShotDrinksCounter::Instance->GetNode();
            default:
                return &game::OneShotDrinkCounter::Instance->GetNode();
        }
    }
    engine::Node* Glass() const { return Station()->Child(order.kind == 2 ? 3 : 2)->Child(0); }
    engine::Node* IcePicking() const { return engine->FindNode("Canvas/IcePicking"); }
    engine::Node* IceSource() const { return engine->FindNode("IceSource"); }
    Vec2 Screen(Vec3 world) const {
        std::optional<Vec2> point = driver->ScreenPoint(world);
        EXPECT_TRUE(point.has_value());
        return point.value_or(Vec2{});
    }
    // On the heap of ice in the tray.
    Vec2 SourcePoint() const { return Screen(IceSource()->WorldPosition() + Vec3{0, 0.05f, 0}); }
    // Straight above the glass's middle (or `offset` from it across the glass), at the drag
    // depth: a cube held there falls in.
    Vec3 DropPoint(Vec2 offset = {}) const {
        const engine::Camera* camera = engine::Camera::Main(*engine);
        Vec3 eye = camera->GetNode().WorldPosition();
        Vec3 forward = camera->GetNode().Forward();
        Vec3 glass = Glass()->WorldPosition() + Vec3{offset.x, 0, offset.y};
        float depthAtFloor = engine::Dot(forward, Vec3{glass.x, 0, glass.z} - eye);
        float y = (IceCubeRaycaster::Instance->cameraDepth - depthAtFloor) / forward.y;
        return {glass.x, y, glass.z};
    }
    // Press at `from`, drag above the glass and let go.
    void DropCube(Vec2 from) { driver->Drag(from, Screen(DropPoint()), 12); }
    bool CountReaches(int count) {
        return RunUntil([&] { return detector->iceCubesInGlass >= count; }, 90);
    }
    // The cubes a glass took in (its children from index 4 on).
    static std::vector<engine::Node*> CubesIn(const engine::Node& glass) {
        std::vector<engine::Node*> cubes;
        for (size_t i = 4; i < glass.ChildCount(); ++i)
            cubes.push_back(glass.Child(i));
        return cubes;
    }
    std::vector<engine::Node*> CubesInGlass() const { return CubesIn(*Glass()); }
    void ExpectInsideGlass(const engine::Node& cube) const {
        Vec3 p = cube.LocalPosition();
        float reach = order.innerRadius - 0.01f + 0.002f;
        EXPECT_LE(std::abs(p.x), reach) << cube.Path();
        EXPECT_LE(std::abs(p.z), reach) << cube.Path();
        EXPECT_GE(p.y, order.bottom + 0.01f - 0.002f) << cube.Path();
        EXPECT_LE(p.y, order.rim) << cube.Path();
    }
    // Drops three cubes from the tray, each counted and taken into the glass.
    void DropThreeCubes() {
        for (int count = 1; count <= 3; ++count) {
            SCOPED_TRACE(count);
            ASSERT_TRUE(IcePicking()->ActiveSelf());
            DropCube(SourcePoint());
            EXPECT_FALSE(IceCubeRaycaster::m_IceSelected);
            ASSERT_TRUE(CountReaches(count));
            EXPECT_EQ(detector->iceCubesInGlass, count);
            ASSERT_EQ(CubesInGlass().size(), static_cast<size_t>(count));
            EXPECT_EQ(CubesInGlass().back()->Layer(), 8);
        }
    }
    engine::ClipPlayer& CameraClips() const {
        return *engine->FindNode("Main Camera")->GetComponent<engine::ClipPlayer>();
    }

    Order order = kWhiskey;
    game::GlassIceDetector* detector = nullptr;
};

TEST_F(IceStep, DropPointIsAboveTheRimAndInView) {
    OpenIceStep();
    EXPECT_GT(DropPoint().y, Glass()->WorldPosition().y + order.rim + 0.01f);
    Vec2 drop = Screen(DropPoint());
    Vec2 source = SourcePoint();
    for (Vec2 p : {drop, source}) {
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, 720);
        EXPECT_GT(p.y, 0);
        EXPECT_LT(p.y, 1280);
    }
}

TEST_F(IceStep, ThreeCubesFallInRestAndServeTheOneShotDrink) {
    OpenIceStep();
    engine::Node* glass = Glass();
    auto* animator = glass->Child(0)->GetComponent<game::GlassAnimator>();
    ASSERT_NE(animator, nullptr);
    DropThreeCubes();
    // Each counted cube strengthens the wobble of the contents.
    EXPECT_TRUE(animator->m_Enable);
    EXPECT_GT(animator->speedMultiplier, 9.0f);
    // The third cube finishes the drink: the view leaves the station, the glass is served
    // and the ice control and the detector close.
    EXPECT_TRUE(CameraClips().IsPlaying("OneShotFinish"));
    EXPECT_EQ(game::GameManager::glass, glass);
    EXPECT_FALSE(IcePicking()->ActiveSelf());
    EXPECT_FALSE(glass->Child(2)->ActiveSelf());

    // The hand-over moves the glass to the customer 0.7 s later; the cubes go with it and
    // come to rest inside.
    Frames(120);
    Vec3 handOver = glass->WorldPosition();
    EXPECT_NEAR(handOver.x, 1.5f, 1e-4f);
    EXPECT_NEAR(handOver.y, 1.2f, 1e-4f);
    EXPECT_NEAR(handOver.z, 4.083f, 1e-4f);
    ASSERT_EQ(CubesIn(*glass).size(), 3u);
    for (engine::Node* cube : CubesIn(*glass)) {
        ExpectInsideGlass(*cube);
        EXPECT_TRUE(cube->GetComponent<engine::RigidBody>()->Sleeping()) << cube->Path();
    }
}

TEST_F(IceStep, CountsOnlyCubesThatEnterWhileNoneIsHeldAndCountsEveryEntry) {
    OpenIceStep();
    // Cube A is let go above the glass; cube B is taken at once, so A falls in while B is
    // held: A is neither counted nor taken into the glass.
    DropCube(SourcePoint());
    driver->Press(SourcePoint());
    Frames(40);
    ASSERT_TRUE(IceCubeRaycaster::m_IceSelected);
    EXPECT_EQ(detector->iceCubesInGlass, 0);
    EXPECT_TRUE(CubesInGlass().empty());
    ASSERT_EQ(IceSource()->ChildCount(), 3u);  // the heap, A and B
    engine::Node* a = IceSource()->Child(1);
    Vec3 aInGlass = a->WorldPosition() - Glass()->WorldPosition();
    EXPECT_LT(std::abs(aInGlass.x), 0.02f);
    EXPECT_LT(aInGlass.y, 0.05f);
    // B goes back where it came from and falls off the counter: nothing counts.
    driver->Release(SourcePoint());
    Frames(30);
    EXPECT_EQ(detector->iceCubesInGlass, 0);

    // A already lies in the volume: it counts once it has been lifted out and dropped in.
    DropCube(Screen(a->WorldPosition()));
    ASSERT_TRUE(CountReaches(1));
    ASSERT_EQ(CubesInGlass().size(), 1u);
    EXPECT_EQ(CubesInGlass()[0], a);
    EXPECT_NEAR(a->LocalPosition().z, 0, 0.003f);
    // Every entry counts: the same cube, taken out of the glass and dropped in again.
    Frames(60);
    DropCube(Screen(a->WorldPosition()));
    ASSERT_TRUE(CountReaches(2));
    EXPECT_EQ(CubesInGlass().size(), 1u);
    EXPECT_TRUE(IcePicking()->ActiveSelf());
}

// A cube dragged off the screen stays held; brought back above the glass and let go there,
// it falls in and counts.
TEST_F(IceStep, ACubeStaysHeldOffTheControlUntilTheFingerLifts) {
    OpenIceStep();
    const Vec2 source = SourcePoint();
    driver->Press(source);
    Frames(1);
    ASSERT_TRUE(IceCubeRaycaster::m_IceSelected);
    engine::RigidBody* held = IceCubeRaycaster::Instance->ice;
    // Above the top of the screen: the control is left.
    driver->MoveTo({source.x, engine::Screen::Of(*engine).Size().y + 10});
    Frames(5);
    EXPECT_TRUE(IceCubeRaycaster::m_IceSelected);
    EXPECT_EQ(IceCubeRaycaster::Instance->ice, held);
    EXPECT_FALSE(held->useGravity);
    const Vec2 drop = Screen(DropPoint());
    for (int i = 1; i <= 12; ++i) {
        driver->MoveTo(source + (drop - source) * (static_cast<float>(i) / 12));
        Frames(1);
    }
    EXPECT_TRUE(IceCubeRaycaster::m_IceSelected);
    driver->Release(drop);
    Frames(1);
    EXPECT_FALSE(IceCubeRaycaster::m_IceSelected);
    EXPECT_TRUE(held->useGravity);
    ASSERT_TRUE(CountReaches(1));
    EXPECT_EQ(CubesInGlass().back(), &held->GetNode());
}

TEST_F(IceStep, PressesOffTheIceTakeNothing) {
    OpenIceStep();
    size_t heap = IceSource()->ChildCount();
    // A bottle of the station (layer 9), and the glass itself (its colliders ignore rays, so
    // the press goes through to what lies behind it).
    engine::Node* bottle = Station()->Child(1)->Child(0);
    for (Vec3 target : {bottle->WorldPosition(), Glass()->WorldPosition() + Vec3{0, 0.04f, 0}}) {
        driver->Press(Screen(target));
        Frames(3);
        EXPECT_FALSE(IceCubeRaycaster::m_IceSelected);
        EXPECT_EQ(IceCubeRaycaster::Instance->ice, nullptr);
        driver->Release(Screen(target));
        Frames(3);
    }
    EXPECT_EQ(IceSource()->ChildCount(), heap);
    EXPECT_EQ(detector->iceCubesInGlass, 0);
}

// The two-shot and three-shot glasses: each takes three cubes dropped the same way, and the
// third finishes the drink's kind.
class IceStepByGlass : public IceStep, public ::testing::WithParamInterface<Order> {};

TEST_P(IceStepByGlass, ThirdCubeFinishesTheKind) {
    OpenIceStep(GetParam());
    engine::Node* glass = Glass();
    EXPECT_GT(DropPoint().y, glass->WorldPosition().y + order.rim + 0.01f);
    DropThreeCubes();
    EXPECT_FALSE(IcePicking()->ActiveSelf());
    EXPECT_FALSE(glass->Child(2)->ActiveSelf());
    if (order.kind == 1) {
        // On to the lemon: the slice of the glass's lemon section is handed over.
        EXPECT_TRUE(CameraClips().IsPlaying("TwoShotLemonAnim"));
        EXPECT_EQ(game::LemonRotator::lemon, glass->Child(3)->Child(0));
        EXPECT_EQ(game::GameManager::glass, nullptr);
    } else {
        EXPECT_TRUE(
            CameraClips().IsPlaying(order.kind == 0 ? "OneShotFinish" : "ThreeShotFinishAnim"));
        EXPECT_EQ(game::GameManager::glass, glass);
    }
    Frames(90);
    ASSERT_EQ(CubesIn(*glass).size(), 3u);
    for (engine::Node* cube : CubesIn(*glass))
        ExpectInsideGlass(*cube);
}

// Cubes let go all over the glass's opening, out to its rim and just beyond: whichever of
// them fall in are counted once each and lie still inside; those that glance off the rim are
// neither counted nor taken in. Three in the glass finish the step.
TEST_P(IceStepByGlass, EveryCubeThatFallsInCountsWhereverItIsDropped) {
    OpenIceStep(GetParam());
    engine::Node* glass = Glass();
    const float r = order.innerRadius;
    // Beside the glass first, then on the rim, then all over the opening.
    const Vec2 offsets[] = {
        {2.2f * r, 0},        {1.1f * r, 0.3f * r}, {-r, 0.4f * r},        {-0.6f * r, -0.3f * r},
        {0, 0.9f * r},        {0.5f * r, 0.2f * r}, {0.2f * r, -0.8f * r}, {0, 0},
        {-0.3f * r, 0.5f * r}};
    int dropped = 0;
    for (Vec2 offset : offsets) {
        SCOPED_TRACE(testing::Message() << "drop at " << offset.x << ", " << offset.y);
        ++dropped;
        driver->Drag(SourcePoint(), Screen(DropPoint(offset)), 12);
        // The cube taken from the tray is its newest child until it falls in.
        engine::Node* source = IceSource();
        auto* cube = source->Child(source->ChildCount() - 1)->GetComponent<engine::RigidBody>();
        ASSERT_NE(cube, nullptr);
        ASSERT_TRUE(RunUntil([&] { return cube->Sleeping(); }, 240));
        std::vector<engine::Node*> inGlass = CubesIn(*glass);
        EXPECT_EQ(detector->iceCubesInGlass, static_cast<int>(inGlass.size()));
        for (engine::Node* taken : inGlass)
            ExpectInsideGlass(*taken);
        if (inGlass.size() == 3) break;
        ASSERT_TRUE(IcePicking()->ActiveSelf());
    }
    EXPECT_EQ(CubesIn(*glass).size(), 3u) << "after " << dropped << " drops";
    EXPECT_GT(dropped, 3);  // the one beside the glass did not count
    EXPECT_FALSE(IcePicking()->ActiveSelf());
    EXPECT_FALSE(glass->Child(2)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Glasses, IceStepByGlass,
    ::testing::Values(kWhiskey, Order{"Mojito", 3, 1, "TwoShot\u0131ceAnim", 0.029f, 0.02f, 0.15f},
                      Order{"Daiquiri", 5, 1, "TwoShot\u0131ceAnim", 0.039f, 0.012f, 0.105f},
                      Order{"Margarita", 8, 2, "ThreeShotDrainAnim", 0.034f, 0.095f, 0.188f},
                      kCosmopolitan),
    [](const ::testing::TestParamInfo<Order>& param) { return std::string(param.param.name); });

// The draws before the ice step decide when the glass is set out, and so where the physics
// steps fall against the frames: three cubes dropped on top of one another come to rest
// inside the glass and count, however the steps fall. Seeds with which a stack of three
// rocked for good, or the third cube stayed on top, out of the glass's count.
class IceStepBySeed : public IceStep,
                      public ::testing::WithParamInterface<std::tuple<uint64_t, Order>> {
protected:
    RealBarOptions Options() const override { return {.seed = std::get<0>(GetParam())}; }
};

TEST_P(IceStepBySeed, ThreeCubesCountAndComeToRest) {
    OpenIceStep(std::get<1>(GetParam()));
    engine::Node* glass = Glass();
    DropThreeCubes();
    EXPECT_FALSE(IcePicking()->ActiveSelf());
    Frames(120);
    ASSERT_EQ(CubesIn(*glass).size(), 3u);
    for (engine::Node* cube : CubesIn(*glass)) {
        ExpectInsideGlass(*cube);
        EXPECT_TRUE(cube->GetComponent<engine::RigidBody>()->Sleeping()) << cube->Path();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, IceStepBySeed,
                         ::testing::Combine(::testing::Values(1u, 3u, 6u, 7u, 11u),
                                            ::testing::Values(kWhiskey, kCosmopolitan)),
                         [](const ::testing::TestParamInfo<std::tuple<uint64_t, Order>>& param) {
                             return std::string(std::get<1>(param.param).name) + "_seed" +
                                    std::to_string(std::get<0>(param.param));
                         });

}  // namespace
