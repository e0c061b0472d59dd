/*
 * Checks the order in which the engine calls component hooks as nodes are created, activated,
 * woken mid-frame, reparented and destroyed. Small components append a line to g_log from their
 * hooks; a test changes the node tree, runs frames and compares the whole log, so an extra or
 * misplaced call fails as surely as an absent one. The fixture builds a fresh engine for each
 * test, but g_log is global and has to be emptied in SetUp. Some tests clear it again midway to
 * leave creation entries out of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "tests/support/TempAssets.h"

namespace {

std::vector<std::string> g_log;

// Logs every hook it gets, prefixed by its node's name.
class Probe : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t) { t.Field("tag", &Probe::tag); }
    std::string tag;

    void Log(const std::string& what) { g_log.push_back(GetNode().Name() + ":" + what); }
    void OnCreate() override { Log("create"); }
    void OnActivate() override { Log("activate"); }
    void OnDeactivate() override { Log("deactivate"); }
    void OnFirstFrame() override { Log("first"); }
    void OnFrame() override { Log("frame"); }
    void OnDestroy() override { Log("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // gtest makes a new fixture, and so a new engine, per test; g_log outlives both and would
    // carry entries over.
    void SetUp() override { g_log.clear(); }
    engine::Engine engine;
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, CreationActivationAndFirstFrameOrder) {
    engine::Node* node = engine.CreateNode("a");
    // On an active node, create and activate run inside AddComponent, before any frame.
    node->AddComponent<Probe>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:activate"}));
    Frame();
    // The second frame shows that the first-frame step is not repeated.
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:activate", "a:first", "a:frame",
                                               "a:frame"}));
}

TEST_F(LifecycleTest, InactiveNodeCreatesAtFirstActivation) {
    engine::Node* node = engine.CreateNode("a");
    // Has to come before AddComponent, which would otherwise run create and activate at once.
    node->SetActive(false);
    node->AddComponent<Probe>();
    Frame();
    EXPECT_TRUE(g_log.empty());
    node->SetActive(true);
    // Switching off and on again yields a second activate but no second create.
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"a:create", "a:activate", "a:deactivate", "a:activate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotActivated) {
    engine::Node* node = engine.CreateNode("a");
    node->SetActive(false);
    auto* probe = node->AddComponent<Probe>();
    // Disabled while the node is still inactive, so nothing has run yet. Activating the node then
    // creates the component but holds back its activation and frame steps.
    probe->SetEnabled(false);
    node->SetActive(true);
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create"}));
    probe->SetEnabled(true);
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:activate", "a:first", "a:frame"}));
}

TEST_F(LifecycleTest, AncestorRuleAndTreeOrder) {
    engine::Node* parent = engine.CreateNode("p");
    engine::Node* child = engine.CreateNode("c", parent);
    engine::Node* other = engine.CreateNode("o");
    // Added in the order o, c, p, the reverse of the expected one, so the order in which
    // components were added cannot pass for tree order.
    other->AddComponent<Probe>();
    child->AddComponent<Probe>();
    parent->AddComponent<Probe>();
    g_log.clear();
    // All three first-frame steps come before the first per-frame step; the two are not
    // interleaved node by node.
    Frame();
    // Scene-tree order: p, then its child c, then the next root o.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:first", "c:first", "o:first", "p:frame",
                                               "c:frame", "o:frame"}));
    g_log.clear();
    // Reaches the child through the hierarchy only: the child's own flag stays true while it
    // counts as inactive. The parent's deactivate is logged before the child's.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p:deactivate", "c:deactivate", "o:frame"}));
}

// Activates another node from inside its own activation.
class Activator : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t) { t.Field("target", &Activator::target); }
    engine::Node* target = nullptr;
    void OnActivate() override {
        // Logged before the nested SetActive, so the log shows b's hooks following from this one.
        g_log.push_back("activator");
        if (target) target->SetActive(true);
    }
};

TEST_F(LifecycleTest, ActivatingFromInsideAnActivationIsSafe) {
    engine::Node* b = engine.CreateNode("b");
    b->SetActive(false);
    b->AddComponent<Probe>();
    engine::Node* a = engine.CreateNode("a");
    a->SetActive(false);
    // The target is set after AddComponent returns, which works because a is inactive: on an
    // active node OnActivate would already have run with a null target.
    a->AddComponent<Activator>()->target = b;
    a->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"activator", "b:create", "b:activate"}));
}

// Logs its first-frame, fixed and per-frame steps; its first fixed step shows `wake`, which
// so becomes live in the middle of the frame.
class StepProbe : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t) { t.Field("wake", &StepProbe::wake); }
    engine::Node* wake = nullptr;

    void Log(const std::string& what) { g_log.push_back(GetNode().Name() + ":" + what); }
    void OnFirstFrame() override { Log("first"); }
    void OnFixedStep() override {
        Log("fixed");
        if (wake) wake->SetActive(true);
        // Cleared so that only the first fixed step wakes the other node.
        wake = nullptr;
    }
    void OnFrame() override { Log("frame"); }
};

// No fixed step reaches a component before its first-frame step: neither one live when the
// frame begins, nor one that becomes live between two fixed steps of the frame.
TEST_F(LifecycleTest, FirstFrameStepComesBeforeAnyFixedStep) {
    // 1/64 and 1/32 are exact in binary floating point, so the frame holds exactly two fixed steps
    // with no rounding to tip the count.
    engine.Clock().SetFixedStepTime(1.0f / 64);
    engine::Node* a = engine.CreateNode("a");
    engine::Node* b = engine.CreateNode("b");
    b->SetActive(false);
    b->AddComponent<StepProbe>();
    a->AddComponent<StepProbe>()->wake = b;
    // a's first fixed step wakes b. In the second round a steps again, then b gets its first-frame
    // step directly followed by its fixed step, so b has one fixed step to a's two.
    engine.RunFrame(1.0f / 32);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:first", "a:fixed", "a:fixed", "b:first",
                                               "b:fixed", "a:frame", "b:frame"}));
}

// Destroys its own node in its per-frame step.
class SelfDestroyer : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    // Only requests the destruction: the node is still in the middle of its own step.
    void OnFrame() override { GetEngine().Destroy(&GetNode()); }
    void OnDestroy() override { g_log.push_back("gone"); }
};

TEST_F(LifecycleTest, DestroyDuringOwnCallbackIsDeferred) {
    engine::Node* a = engine.CreateNode("a");
    a->AddComponent<SelfDestroyer>();
    engine.CreateNode("child", a)->AddComponent<Probe>();
    g_log.clear();
    // The child still gets both its steps after its parent asked to be destroyed. Teardown
    // follows, the parent's OnDestroy ahead of the child's hooks; the parent's own deactivation
    // leaves no entry because SelfDestroyer does not log it.
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"child:first", "child:frame", "gone",
                                               "child:deactivate", "child:destroy"}));
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(LifecycleTest, ReparentKeepsWorldPlacement) {
    engine::Node* a = engine.CreateNode("a");
    a->SetLocalPosition({1, 2, 3});
    // With a both moved and turned, keeping b in place has to undo the rotation as well as the
    // offset; subtracting positions alone would put b elsewhere.
    a->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
    engine::Node* b = engine.CreateNode("b");
    b->SetLocalPosition({5, 0, 0});
    // True keeps the world placement, so b must still be at (5, 0, 0). The tolerance below allows
    // for float rounding in the rotation.
    b->SetParent(a, true);
    engine::Vec3 w = b->WorldPosition();
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    EXPECT_EQ(a->Child(0), b);
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->Parent(), nullptr);
}

}  // namespace
