/*
 * Drives a small two-canvas scene through injected pointer events and compares the order in which
 * nodes report them with the expected lists. A probe component on the scene's nodes appends to one
 * shared log, so a single list shows who received what and in which order. The tests either play
 * steps with one frame each, queue several events for a single frame, or go through the UI driver.
 * The log grows until it is cleared, so a test with several expectations has to empty it in
 * between. A second, lighter fixture loads scenes with broken click bindings and looks at the
 * error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestTypes.h"

namespace {

using engine::Vec2;

// Shared by all probes and outlives a single test, which is why the fixture's SetUp empties it.
std::vector<std::string> g_log;

// Logs the pointer events of its node ("up" over it, "up off" elsewhere), its first-frame
// step and clicks bound to Ping; a click shows `showOnClick`.
class PointerProbe : public engine::Component {
public:
    // The registered name is what a scene's onClick entry refers to: "operation": "Ping" resolves
    // through this table, and a name that is absent from it, such as "Pong", makes the load fail.
    static void Describe(engine::TypeInfo& t) {
        t.Field("hideOnDown", &PointerProbe::hideOnDown);
        t.Operation("Ping", &PointerProbe::Ping);
    }
    // Set by a test to make the node deactivate itself from inside its own down handler, so the
    // press loses its receiver while it is still held.
    bool hideOnDown = false;
    // Not registered with the type, so a scene file can't set it; a test assigns it after loading.
    // While it is null a click is just logged.
    engine::Node* showOnClick = nullptr;
    void Ping() {
        Log("click");
        if (showOnClick) showOnClick->SetActive(true);
    }
    // The node's name comes first, so a press on Left reads "Left:down" and entries of different
    // nodes can be told apart in one list.
    void Log(const std::string& what) { g_log.push_back(GetNode().Name() + ":" + what); }
    void OnFirstFrame() override { Log("first"); }
    // Logs before hiding, so the down entry is recorded even when the node goes inactive in the
    // same call.
    void OnPointerDown(const engine::PointerEvent&) override {
        Log("down");
        if (hideOnDown) GetNode().SetActive(false);
    }
    void OnPointerUp(const engine::PointerEvent& event) override {
        Log(event.over ? "up" : "up off");
    }
    void OnPointerLeave(const engine::PointerEvent&) override { Log("leave"); }
};

// A 720 x 1280 canvas (one unit, one pixel), screen centre (360, 640):
//   Back     full screen
//   Left     x 60..260, y 540..740, a button pinging itself, with a label
//   Overlap  x 110..310, y 540..740, drawn over Left
//   Decoy    x 460..660, y 840..1040, a button that is not interactable
//   Hidden   x 460..660, y 240..440, inactive
//   Top      a second canvas, sorted above although earlier in the tree: x 460..660,
//            y 540..740
const char* const kScene = R"({"nodes": [
  {"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "Top", "components": [
      {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "PointerProbe"}]},
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe"},
      {"type": "Button", "onClick": [
        {"node": "Canvas/Left", "component": "PointerProbe", "operation": "Ping"}]}],
     "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 50]}, {"type": "Text", "text": "GO"},
      {"type": "PointerProbe"}]}]},
    {"name": "Overlap", "components": [
      {"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe"}]},
    {"name": "Decoy", "components": [
      {"type": "RectTransform", "anchoredPosition": [200, 300], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe"},
      {"type": "Button", "interactable": false, "onClick": [
        {"node": "Canvas/Decoy", "component": "PointerProbe", "operation": "Ping"}]}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "anchoredPosition": [200, -300], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "PointerProbe"}]}]}]})";

// Overlap starts at x 110, so x 80 is clear of it. Keep the x below 110 if this point is ever
// moved, or presses meant for Left go to Overlap.
constexpr Vec2 kLeft{80, 640};  // on Left only
// The label is 200 x 50 around Left's centre (160, 640), so it covers y 615..665 and this point
// lies on it.
constexpr Vec2 kLabel{80, 650};
// Inside both Left (x 60..260) and Overlap (x 110..310), so the result depends on which of the two
// is on top.
constexpr Vec2 kOverlap{200, 640};
constexpr Vec2 kBack{360, 200};
constexpr Vec2 kDecoy{560, 940};
// The middle of the inactive node; Back covers the same spot and takes the press as long as Hidden
// stays inactive.
constexpr Vec2 kHidden{560, 340};
constexpr Vec2 kTop{560, 640};

class PointerRoutingTest : public ::testing::Test {
protected:
    // The probe type has to be registered before the load, because the scene names it by string.
    // The frame that follows lets the active nodes take their first-frame step, and the second
    // clear drops those "first" entries so that tests start from an empty log. Hidden is inactive
    // and has not taken its step yet.
    void SetUp() override {
        RegisterTestType<PointerProbe>();
        g_log.clear();
        assets.Write("scenes/scenes.json", R"(["Ui"])");
        assets.Write("scenes/Ui.json", kScene);
        engine.LoadSceneNow(0);
        engine.RunFrame(1.0f / 60);
        g_log.clear();
    }

    struct Step {
        enum { Down, Move, Up, Frame } what;
        Vec2 at{};
        // Steps that name no pointer act as the mouse; touch cases pass a finger number instead.
        int pointer = engine::kMousePointer;
    };
    // Runs one frame after each injected event, so no two steps share an Input phase. It returns a
    // copy of the whole log, not just the entries of these steps, so callers clear the log before
    // playing again.
    std::vector<std::string> Play(const std::vector<Step>& steps) {
        engine::Input& input = engine::Input::Of(engine);
        for (const Step& s : steps) {
            if (s.what == Step::Down) input.InjectPointerDown(s.pointer, s.at);
            if (s.what == Step::Move) input.InjectPointerMove(s.pointer, s.at);
            if (s.what == Step::Up) input.InjectPointerUp(s.pointer, s.at);
            engine.RunFrame(1.0f / 60);
        }
        return g_log;
    }

    // Declared before the engine because the engine's initializer reads its root; members are
    // built in this order and destroyed in reverse, so the assets also outlive the engine.
    TempAssets assets;
    engine::Engine engine{{.assetRoot = assets.Root()}};
};

using S = std::vector<std::string>;

TEST_F(PointerRoutingTest, EventTables) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        S expected;
    };
    // In the first drag, (90, 640) is still on Left and left of Overlap, so that move logs
    // nothing; (360, 200) is off it and gives the leave, and the release there gives "up off" with
    // no click. Moving to (200, 640) also counts as leaving, although the point is within Left's
    // rectangle, because Overlap covers it. Coming back logs nothing by itself, but turns the
    // release into "up" and, on a button, a click.
    const Case cases[] = {
        {"tap", {{Step::Down, kLeft}, {Step::Up, kLeft}}, {"Left:down", "Left:up", "Left:click"}},
        {"press drag off release",
         {{Step::Down, kLeft}, {Step::Move, {90, 640}}, {Step::Move, kBack}, {Step::Up, kBack}},
         {"Left:down", "Left:leave", "Left:up off"}},
        {"drag off and back onto the button: released over it, and a click",
         {{Step::Down, kLeft}, {Step::Move, kBack}, {Step::Move, kLeft}, {Step::Up, kLeft}},
         {"Left:down", "Left:leave", "Left:up", "Left:click"}},
        {"release elsewhere without a move leaves first",
         {{Step::Down, kLeft}, {Step::Up, kBack}},
         {"Left:down", "Left:leave", "Left:up off"}},
        {"the later sibling is on top",
         {{Step::Down, kOverlap}, {Step::Up, kOverlap}},
         {"Overlap:down", "Overlap:up"}},
        {"dragging under a sibling on top leaves",
         {{Step::Down, kLeft}, {Step::Move, kOverlap}, {Step::Up, kOverlap}},
         {"Left:down", "Left:leave", "Left:up off"}},
        {"a label leaves the press to its button",
         {{Step::Down, kLabel}, {Step::Up, kLabel}},
         {"Left:down", "Left:up", "Left:click"}},
        {"unresponsive button: drawn and hit, no click",
         {{Step::Down, kDecoy}, {Step::Up, kDecoy}},
         {"Decoy:down", "Decoy:up"}},
        {"an inactive node gets nothing",
         {{Step::Down, kHidden}, {Step::Up, kHidden}},
         {"Back:down", "Back:up"}},
        {"the higher sort order is on top",
         {{Step::Down, kTop}, {Step::Up, kTop}},
         {"Top:down", "Top:up"}},
        {"full-screen control left by going off the screen, released back on it",
         {{Step::Down, kBack}, {Step::Move, {360, -5}}, {Step::Move, kBack}, {Step::Up, kBack}},
         {"Back:down", "Back:leave", "Back:up"}},
        {"released off the screen",
         {{Step::Down, kBack}, {Step::Move, {360, -5}}, {Step::Up, {360, -5}}},
         {"Back:down", "Back:leave", "Back:up off"}},
        {"a press off the screen hits nothing",
         {{Step::Down, {-1, 640}}, {Step::Move, kLeft}, {Step::Up, kLeft}},
         {}},
        {"release and leave without a press",
         {{Step::Move, kLeft}, {Step::Up, kLeft}, {Step::Move, kBack}},
         {}},
        {"right button presses nothing", {{Step::Down, kLeft, -2}, {Step::Up, kLeft, -2}}, {}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(Play(c.steps), c.expected) << c.name;
        // The cases run one after another in the same engine, so a press still held here would
        // change the outcome of the next case.
        EXPECT_EQ(engine::PointerRouter::Of(engine).PressedPointer(), engine::kNoPointer) << c.name;
    }
}

TEST_F(PointerRoutingTest, ASecondFingerIsNotRouted) {
    engine::Input::Of(engine).SetTouchScreen(true);
    // While finger 0 holds Left, finger 1's press, release and move add nothing to the log and
    // don't disturb the held press, which still ends in a click. Once finger 0 is up, finger 1 can
    // press Overlap as usual.
    const S log = Play({{Step::Down, kLeft, 0},
                        {Step::Down, kBack, 1},
                        {Step::Up, kBack, 1},
                        {Step::Move, kLeft, 1},
                        {Step::Up, kLeft, 0},
                        {Step::Down, kOverlap, 1},
                        {Step::Up, kOverlap, 1}});
    EXPECT_EQ(log, (S{"Left:down", "Left:up", "Left:click", "Overlap:down", "Overlap:up"}));
}

TEST_F(PointerRoutingTest, DisabledComponentsAndButtonsReceiveNothing) {
    engine::Node* left = engine.FindNode("Canvas/Left");
    left->GetComponent<engine::Button>()->SetEnabled(false);
    // The probe and the button react independently: with the button off, the node still gets its
    // down and up, and just the click is missing.
    EXPECT_EQ(Play({{Step::Down, kLeft}, {Step::Up, kLeft}}), (S{"Left:down", "Left:up"}));
    g_log.clear();
    left->GetComponent<engine::Button>()->SetEnabled(true);
    left->GetComponent<PointerProbe>()->SetEnabled(false);
    // The reverse case: a disabled probe gets no pointer events, yet the button's binding still
    // calls its Ping, so the click is the single entry.
    EXPECT_EQ(Play({{Step::Down, kLeft}, {Step::Up, kLeft}}), (S{"Left:click"}));
    g_log.clear();
    // A disabled image catches nothing: the press falls through to the back.
    left->GetComponent<engine::Image>()->SetEnabled(false);
    // The point also lies on the label (y 615..665), so the result shows that the label's text
    // doesn't catch the press either.
    EXPECT_EQ(Play({{Step::Down, kLeft}, {Step::Up, kLeft}}), (S{"Back:down", "Back:up"}));
}

TEST_F(PointerRoutingTest, AReceiverHiddenDuringItsPressDropsOut) {
    engine::Node* left = engine.FindNode("Canvas/Left");
    left->GetComponent<PointerProbe>()->hideOnDown = true;
    // Left hides itself on the down, so neither the move away nor the release over its old place
    // logs a leave, an up or a click.
    EXPECT_EQ(Play({{Step::Down, kLeft}, {Step::Move, kBack}, {Step::Up, kLeft}}),
              (S{"Left:down"}));
    g_log.clear();
    // A fresh press reaches Back, which shows that the abandoned press does not block later ones.
    EXPECT_EQ(Play({{Step::Down, kBack}, {Step::Up, kBack}}), (S{"Back:down", "Back:up"}));
}

// A click shows a node, and a press in the same Input phase lands on it: the node has its
// first-frame step before that press.
TEST_F(PointerRoutingTest, ANodeShownMidFrameHasItsFirstFrameStepBeforeItsFirstPress) {
    // The click runs Ping, which activates Hidden. Had it stayed inactive, the second press would
    // have landed on Back.
    engine.FindNode("Canvas/Left")->GetComponent<PointerProbe>()->showOnClick =
        engine.FindNode("Canvas/Hidden");
    engine::Input& input = engine::Input::Of(engine);
    input.InjectPointerDown(engine::kMousePointer, kLeft);
    input.InjectPointerUp(engine::kMousePointer, kLeft);
    input.InjectPointerDown(engine::kMousePointer, kHidden);
    input.InjectPointerUp(engine::kMousePointer, kHidden);
    // All four events are queued before this one frame, so the click's effect has to be in place
    // before the next press in the queue is routed.
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(g_log, (S{"Left:down", "Left:up", "Left:click", "Hidden:first", "Hidden:down",
                        "Hidden:up"}));
}

TEST_F(PointerRoutingTest, DriverTapsNodesThroughTheInputQueue) {
    engine::UiDriver driver(engine);
    const std::optional<engine::Rect> rect = driver.ScreenRect("Canvas/Left");
    ASSERT_TRUE(rect.has_value());
    // Left spans x 60..260 and y 540..740, which puts its centre at (160, 640).
    EXPECT_EQ(rect->Center(), (Vec2{160, 640}));
    // True although the button is not interactable: the result doesn't tell whether a click
    // followed, and the log holds just the down and the up.
    EXPECT_TRUE(driver.Tap("Canvas/Decoy"));
    EXPECT_FALSE(driver.Tap("Canvas/Nowhere"));
    // Left's centre, x 160, lies under Overlap (x 110..310), so Overlap has to go before a tap
    // there can reach Left.
    engine.FindNode("Canvas/Overlap")->SetActive(false);
    EXPECT_TRUE(driver.Tap("Canvas/Left"));
    driver.Drag(kLeft, kBack, 3);
    EXPECT_EQ(g_log, (S{"Decoy:down", "Decoy:up", "Left:down", "Left:up", "Left:click", "Left:down",
                        "Left:leave", "Left:up off"}));
}

TEST_F(PointerRoutingTest, DriverFindsWorldPointsOnTheScreen) {
    engine::UiDriver driver(engine);
    EXPECT_FALSE(driver.ScreenPoint({0, 0, 5}).has_value());  // no main camera yet
    engine::Node* node = engine.CreateNode("Camera");
    auto* camera = node->AddComponent<engine::Camera>();
    // The screen point is worked out from the main camera, and the test scene brings none of its
    // own.
    camera->isMain = true;
    camera->fieldOfView = 90;
    node->SetLocalPosition({0, 0, -5});
    // The camera sits at z -5 looking along +z, so this point is straight ahead at depth 10 and
    // maps to the middle of the 720 x 1280 screen.
    const std::optional<Vec2> centre = driver.ScreenPoint({0, 0, 5});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 360, 1e-3f);
    EXPECT_NEAR(centre->y, 640, 1e-3f);
    // With a 90 degree field of view, half the visible height at depth 10 is 10 * tan 45 = 10, so
    // y 10 falls on the top edge, pixel 1280.
    const std::optional<Vec2> top = driver.ScreenPoint({0, 10, 5});  // tan 45 at depth 10
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->y, 1280, 1e-2f);
    EXPECT_FALSE(driver.ScreenPoint({0, 0, -6}).has_value());  // behind it
}

class ButtonLoadTest : public ::testing::Test {
protected:
    // Builds a scene around one onClick entry, given as a complete JSON object, and returns the
    // load error's text, or an empty string when the scene loads. Node C has the probe as
    // component 0 and the button as component 1, which is where the
    // "/nodes/0/components/1/onClick/0" in the expected paths comes from. Node E has no
    // components, for bindings to a node that lacks the target. Other exception types pass through
    // and fail the test.
    std::string LoadError(const std::string& call) {
        assets.Write("scenes/scenes.json", R"(["Bad"])");
        assets.Write("scenes/Bad.json", R"({"nodes": [{"name": "C", "components": [
            {"type": "PointerProbe"}, {"type": "Button", "onClick": [)" +
                                            call + "]}]}, {\"name\": \"E\"}]}");
        engine::Engine engine({.assetRoot = assets.Root()});
        try {
            engine.LoadSceneNow(0);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    TempAssets assets;
};

TEST_F(ButtonLoadTest, BindingsAreCheckedAtLoad) {
    // `where` is the JSON path of the offending key and `what` a piece of the message. Both are
    // searched for as substrings, so a shortened path such as "/onClick/0/x" is enough.
    struct Case {
        const char* call;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {R"({"node": "C", "component": "Nope", "operation": "Ping"})",
         "/nodes/0/components/1/onClick/0/component", "unknown component type 'Nope'"},
        {R"({"node": "C", "component": "PointerProbe", "operation": "Pong"})",
         "/nodes/0/components/1/onClick/0/operation", "no operation 'Pong'"},
        {R"({"node": "C", "component": "Button", "operation": "Ping"})",
         "/nodes/0/components/1/onClick/0/operation", "no operation 'Ping'"},
        {R"({"node": "D", "component": "PointerProbe", "operation": "Ping"})",
         "/nodes/0/components/1/onClick/0/node", "no node at path 'D'"},
        {R"({"node": "E", "component": "PointerProbe", "operation": "Ping"})",
         "/nodes/0/components/1/onClick/0/node", "node 'E' has no PointerProbe"},
        {R"({"node": "C", "component": "PointerProbe"})", "/onClick/0/operation", "needs"},
        {R"({"node": "C", "component": "PointerProbe", "operation": "Ping", "x": 1})",
         "/onClick/0/x", "unknown"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.call);
        EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // The control case: the same scene with a valid binding loads without an error, so the
    // failures above come from the bindings and not from the surrounding JSON.
    EXPECT_EQ(LoadError(R"({"node": "C", "component": "PointerProbe", "operation": "Ping"})"), "");
}

}  // namespace
