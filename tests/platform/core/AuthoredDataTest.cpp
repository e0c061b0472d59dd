/*
 * Writes scenes and templates as JSON into a temporary folder, starts an engine on it and checks
 * the nodes and components that come out. SetUp supplies the shared templates; each test on the
 * fixture then writes First.json, which is scene 0, and only after that makes the engine and
 * loads. Values can be set in a template, changed by a template that holds it and changed again by
 * the scene, and much of the code checks which of these wins. A load that fails must name the file
 * and the place in it, and leave no nodes behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestTypes.h"

namespace {

// A plain record, not a component: a Describe function is enough for it to be read as an item of a
// list field.
struct Entry {
    std::string label;
    int32_t amount = 0;
    static void Describe(engine::TypeInfo& t) {
        t.Field("label", &Entry::label);
        t.Field("amount", &Entry::amount);
    }
};

// The names of pinged nodes, in order of the calls. It is global, so SetUp has to empty it between
// tests.
std::vector<std::string> g_calls;

// A component with one field for each kind of value the tests write: numbers, flags, lists, a
// colour, references and records. The defaults count too: a speed of 0 on an untouched instance
// shows that no other instance's override reached it.
class Holder : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t) {
        t.Field("speed", &Holder::speed);
        t.Field("flag", &Holder::flag);
        t.Field("names", &Holder::names);
        t.Field("tint", &Holder::tint);
        // In JSON, target and peer are both paths. In a scene file they start at the scene's
        // roots, as in "b/c"; in the templates here they start below the template's root node. For
        // peer the node found must also carry a Holder.
        t.Field("target", &Holder::target);
        t.Field("peer", &Holder::peer);
        t.Field("entries", &Holder::entries);
        // Given as a resource name, so "Things/Cube" stands for resources/Things/Cube.json.
        t.Field("prefab", &Holder::prefab);
        t.Operation("Ping", &Holder::Ping);
    }
    float speed = 0;
    bool flag = false;
    std::vector<std::string> names;
    engine::Rgba tint;
    engine::Node* target = nullptr;
    Holder* peer = nullptr;
    std::vector<Entry> entries;
    const engine::Template* prefab = nullptr;
    void Ping() { g_calls.push_back(GetNode().Name()); }
    // Only a node named "loader" asks for the next scene, and it does so in the middle of a frame,
    // as the test of deferred loading needs.
    void OnFirstFrame() override {
        if (GetNode().Name() == "loader") GetEngine().LoadScene(1);
    }
};

class AuthoredDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type has to be known by name before any JSON that mentions "Holder" is read.
        RegisterTestType<Holder>();
        g_calls.clear();
        assets.Write("scenes/scenes.json", R"(["First", "Second"])");
        // Cube's Holder points at Cube's own child, so each clone must end up with a pointer to
        // its own Inner.
        assets.Write("resources/Things/Cube.json", R"({"name": "Cube", "position": [1, 2, 3],
            "components": [{"type": "Holder", "target": "Inner"}],
            "children": [{"name": "Inner"}]})");
        // BigCube changes only the scale and the speed; position, child and target still come from
        // Cube.
        assets.Write("resources/Things/BigCube.json", R"({"extends": "Things/Cube",
            "set": {"": {"scale": [2, 2, 2], "components": {"Holder": {"speed": 9}}}}})");
        // Type names are case sensitive, so "holder" is unknown. The file is there in every test
        // of this fixture and does no harm until a scene uses it.
        assets.Write("resources/Things/Typo.json",
                     R"({"name": "t", "components": [{"type": "holder"}]})");
        assets.Write("scenes/Second.json", R"({"nodes": [{"name": "second"}]})");
        // A panel holding an instance of a card, which refers to its own button.
        assets.Write("resources/Things/Card.json", R"({"name": "Card",
            "components": [{"type": "Holder", "target": "Button"}],
            "children": [{"name": "Button", "components": [{"type": "Holder", "speed": 1,
                "names": ["a", "b"], "entries": [{"label": "one", "amount": 1}]}]}]})");
        // The panel changes the button inside the card from outside. The scene's own changes to
        // the same button come on top of this one.
        assets.Write("resources/Things/Panel.json", R"({"name": "Panel", "children": [
            {"template": "Things/Card", "name": "Card",
             "set": {"Button": {"components": {"Holder": {"flag": true}}}}}]})");
    }
    // Called once a test's files are all written, so the engine does not meet a half-filled
    // folder.
    engine::Engine& Make() {
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
        return *engine;
    }
    // Declared before the engine, so it is destroyed after it and the folder object outlasts its
    // user.
    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(AuthoredDataTest, SceneFieldsReferencesAndRecords) {
    // Node a refers to b and b/c, which come later in the file, so references can only be resolved
    // once all the nodes exist. Node c is inactive and must be found all the same.
    assets.Write("scenes/First.json", R"({"nodes": [
        {"name": "a", "components": [{"type": "Holder", "speed": 2.5, "flag": true, "names": ["x", "y"],
            "tint": "#ff000080", "target": "b/c", "peer": "b", "prefab": "Things/Cube",
            "entries": [{"label": "one", "amount": 1}, {"label": "two", "amount": 2}]}]},
        {"name": "b", "components": [{"type": "Holder"}], "children": [{"name": "c", "active": false}]}
    ]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    auto* a = e.FindNode("a")->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->names, (std::vector<std::string>{"x", "y"}));
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(a->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(a->target, e.FindNode("b/c"));
    EXPECT_EQ(a->peer, e.FindNode("b")->GetComponent<Holder>());
    ASSERT_EQ(a->entries.size(), 2u);
    EXPECT_EQ(a->entries[1].label, "two");
    ASSERT_NE(a->prefab, nullptr);
    EXPECT_FALSE(e.FindNode("b/c")->ActiveSelf());
}

TEST_F(AuthoredDataTest, CloneTakesTemplatePlacementAsLocalValues) {
    // The parent stands away from the origin so that local and world positions differ.
    assets.Write("scenes/First.json", R"({"nodes": [{"name": "parent", "position": [10, 0, 0]}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    const auto* big = e.GetAssets().Load<engine::Template>("Things/BigCube");
    engine::Node* clone = e.Instantiate(*big, e.FindNode("parent"));
    // The template's position is taken as it is, relative to the parent, so the world x below is
    // 10 + 1 = 11.
    EXPECT_EQ(clone->LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(clone->LocalScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_NEAR(clone->WorldPosition().x, 11.0f, 1e-5);
    auto* holder = clone->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(holder->speed, 9.0f);
    // References inside a template resolve within the clone.
    EXPECT_EQ(holder->target, clone->Child(0));
}

TEST_F(AuthoredDataTest, SceneLoadIsDeferredToTheEndOfTheFrame) {
    assets.Write("scenes/First.json",
                 R"({"nodes": [{"name": "loader", "components": [{"type": "Holder"}]}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    // Holder::OnFirstFrame asks for scene 1 during this frame. One call must be enough for the old
    // scene to go and the new one to be there.
    e.RunFrame(1.0f / 60);
    EXPECT_EQ(e.SceneIndex(), 1);
    EXPECT_EQ(e.FindNode("loader"), nullptr);
    EXPECT_NE(e.FindNode("second"), nullptr);
}

TEST_F(AuthoredDataTest, OperationsAreCalledByName) {
    assets.Write("scenes/First.json",
                 R"({"nodes": [{"name": "pinged", "components": [{"type": "Holder"}]}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    engine::Component* c = e.FindNode("pinged")->GetComponent<Holder>();
    // An operation takes an untyped pointer, which has to be the address of the whole Holder.
    // Since c is a pointer to the base, the call below uses dynamic_cast to void*, which gives the
    // start of the complete object.
    const auto* op = c->Type().FindOperation("Ping");
    ASSERT_NE(op, nullptr);
    (*op)(dynamic_cast<void*>(c));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"pinged"}));
    // An unknown name gives null, not an exception.
    EXPECT_EQ(c->Type().FindOperation("Pong"), nullptr);
}

TEST_F(AuthoredDataTest, FlatPathsReachIntoTemplateInstances) {
    // One flat path, "Card/Button", leads through the panel into the card's template. Within a
    // field, "entries/0/amount" changes one member of one record, "names/1" replaces an item and
    // "names/+" appends a list of items.
    assets.Write("scenes/First.json", R"({"nodes": [{"template": "Things/Panel", "name": "p",
        "set": {"Card": {"active": false},
                "Card/Button": {"components": {"Holder": {"speed": 5, "entries/0/amount": 7,
                    "names/1": "c", "names/+": ["d"]}}}}}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    engine::Node* card = e.FindNode("p/Card");
    EXPECT_FALSE(card->ActiveSelf());
    auto* button = e.FindNode("p/Card/Button")->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(button->speed, 5.0f);
    // The panel's own override of the button still holds.
    EXPECT_TRUE(button->flag);
    // The card gives the button [a, b]. Replacing item 1 makes it [a, c], and appending makes it
    // [a, c, d].
    EXPECT_EQ(button->names, (std::vector<std::string>{"a", "c", "d"}));
    ASSERT_EQ(button->entries.size(), 1u);
    EXPECT_EQ(button->entries[0].label, "one");
    // The amount goes from 1 to 7 while the label stays "one", so the record was edited in place
    // and not replaced.
    EXPECT_EQ(button->entries[0].amount, 7);
    // The card's reference still resolves below the card.
    EXPECT_EQ(card->GetComponent<Holder>()->target, e.FindNode("p/Card/Button"));
}

TEST_F(AuthoredDataTest, AWholeFieldSetLaterReplacesEarlierChangesInsideIt) {
    assets.Write("scenes/First.json", R"({"nodes": [{"template": "Things/Panel", "name": "p",
        "set": {"Card/Button": {"components": {"Holder": {"names": ["x"]}}}}}]})");
    // Takes the place of the panel from SetUp, before the engine exists. On its own this panel
    // would give [y, b, z]. If its piecewise changes were applied after the scene's whole list,
    // the result would be [y, z] instead of [x].
    assets.Write("resources/Things/Panel.json", R"({"name": "Panel", "children": [
        {"template": "Things/Card", "name": "Card",
         "set": {"Button": {"components": {"Holder": {"names/0": "y", "names/+": ["z"]}}}}}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    EXPECT_EQ(e.FindNode("p/Card/Button")->GetComponent<Holder>()->names,
              (std::vector<std::string>{"x"}));
}

TEST_F(AuthoredDataTest, ParamsStandForTheirNamesBelowTheNodeThatDeclaresThem) {
    // "$tag" takes the value from the nearest node at or above it that declares tag. "$other" is
    // declared nowhere and stays as written, and "tag" without the dollar sign is ordinary text.
    assets.Write("resources/Things/Tinted.json", R"({"name": "Tinted", "params": {"tag": "plain"},
        "components": [{"type": "Holder", "names": ["$tag", "$other", "tag"]}],
        "children": [{"name": "Inner", "components": [{"type": "Holder", "names": ["$tag"]}]},
                     {"name": "Own", "params": {"tag": "own"},
                      "components": [{"type": "Holder", "names": ["$tag"]}]}]})");
    // In the red instance the new value also reaches Inner, which declares no tag. Own declares
    // one, which would hide red, so it needs an override of its own.
    assets.Write("scenes/First.json", R"({"nodes": [
        {"template": "Things/Tinted", "name": "plain"},
        {"template": "Things/Tinted", "name": "red",
         "set": {"": {"params": {"tag": "red"}}, "Own": {"params": {"tag": "blue"}}}}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    auto names = [&](const char* path) { return e.FindNode(path)->GetComponent<Holder>()->names; };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names("plain"), (Names{"plain", "$other", "tag"}));
    EXPECT_EQ(names("plain/Inner"), Names{"plain"});
    // Own's value wins over "plain" from the node above it.
    EXPECT_EQ(names("plain/Own"), Names{"own"});
    EXPECT_EQ(names("red"), (Names{"red", "$other", "tag"}));
    EXPECT_EQ(names("red/Inner"), Names{"red"});
    EXPECT_EQ(names("red/Own"), Names{"blue"});
}

// The first clone of a template takes the copy its check built; every clone, however made,
// is a tree of its own with the instance's own placement and references inside itself.
TEST_F(AuthoredDataTest, EveryCloneOfATemplateIsCompleteAndItsOwn) {
    // The shelf holds two cubes, each with a child called Inner, so the full path in target
    // matters. Right's position replaces the one in Cube, while Left keeps Cube's.
    assets.Write("resources/Things/Shelf.json", R"({"name": "Shelf",
        "components": [{"type": "Holder", "target": "Left/Inner", "peer": "Right"}],
        "children": [{"template": "Things/Cube", "name": "Left"},
                     {"template": "Things/Cube", "name": "Right", "position": [4, 0, 0]}]})");
    // Several instances of one template in one scene: first changes its placement, active state
    // and layer, third only its speed. The second changes nothing, so it shows whether anything
    // leaked from its neighbours.
    assets.Write("scenes/First.json", R"({"nodes": [
        {"template": "Things/Cube", "name": "first", "position": [0, 5, 0], "active": false,
         "layer": 3},
        {"template": "Things/Cube", "name": "second"},
        {"template": "Things/Cube", "name": "third", "set": {"": {"components": {"Holder": {"speed": 4}}}}},
        {"template": "Things/Shelf", "name": "shelf"}]})");
    engine::Engine& e = Make();
    e.LoadSceneNow(0);
    engine::Node* first = e.FindNode("first");
    EXPECT_EQ(first->LocalPosition(), (engine::Vec3{0, 5, 0}));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Layer(), 3);
    // Still Cube's own position, although first was given another one.
    EXPECT_EQ(e.FindNode("second")->LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(e.FindNode("third")->GetComponent<Holder>()->speed, 4.0f);
    EXPECT_FLOAT_EQ(e.FindNode("second")->GetComponent<Holder>()->speed, 0.0f);
    // Made by a direct call after the scene has loaded, so this way of cloning is covered as well.
    engine::Node* clone = e.Instantiate(*e.GetAssets().Load<engine::Template>("Things/Cube"));
    // Inner is the first child of each cube. A pointer carried over from the template or from
    // another clone would not equal the cube's own child.
    for (engine::Node* cube : {first, e.FindNode("second"), e.FindNode("third"),
                               e.FindNode("shelf/Left"), e.FindNode("shelf/Right"), clone})
        EXPECT_EQ(cube->GetComponent<Holder>()->target, cube->Child(0)) << cube->Name();
    EXPECT_EQ(e.FindNode("shelf/Right")->LocalPosition(), (engine::Vec3{4, 0, 0}));
    auto* shelf = e.FindNode("shelf")->GetComponent<Holder>();
    EXPECT_EQ(shelf->target, e.FindNode("shelf/Left/Inner"));
    EXPECT_EQ(shelf->peer, e.FindNode("shelf/Right")->GetComponent<Holder>());
}

// One row of the table below; scene is the whole text of First.json.
struct BadCase {
    const char* scene;
    const char* expected;  // part of the message: the file and the element
};

// Joins the fixture to a parameter, so each row runs as a test of its own with a fresh folder and
// engine.
class AuthoredDataErrors : public AuthoredDataTest,
                           public ::testing::WithParamInterface<BadCase> {};

TEST_P(AuthoredDataErrors, NameTheFileAndTheElement) {
    assets.Write("scenes/First.json", GetParam().scene);
    engine::Engine& e = Make();
    try {
        e.LoadSceneNow(0);
        // Reached only if the load did not throw; without it such a row would pass the try block
        // unnoticed.
        FAIL() << "loaded a broken scene";
    } catch (const engine::LoadError& error) {
        // Looks for a part of the message, so a row may leave out the file name or the end of the
        // text.
        EXPECT_NE(std::string(error.what()).find(GetParam().expected), std::string::npos)
            << error.what();
    }
    // A failed load must not leave a half-built scene: nodes read before the error have to be gone
    // too.
    EXPECT_TRUE(e.Roots().empty());
}

// Places are written as paths with items counted from 0: "Camra" is the second component of the
// first child, hence /nodes/0/children/0/components/1. The button has a single entry, so entries/1
// is already past the end of its list. A mistake inside a template is reported against the
// template's own file, as the Typo row shows, and not against the scene that uses it.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthoredDataErrors,
    ::testing::Values(
        BadCase{R"({"nodes": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                "scenes/First.json: /nodes/0/components/0: unknown component type 'Nope'"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "speed": "fast"}]}]})",
            "scenes/First.json: /nodes/0/components/0/speed: expected a number"},
        BadCase{R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "sped": 1}]}]})",
                "/nodes/0/components/0/sped: Holder has no field 'sped'"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "target": "missing"}]}]})",
            "/nodes/0/components/0/target: no node at path 'missing'"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "peer": "a/x"}]}, {"name": "x"}]})",
            "/nodes/0/components/0/peer: no node at path 'a/x'"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "peer": "b"}]}, {"name": "b"}]})",
            "/nodes/0/components/0/peer: node 'b' has no Holder"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "prefab": "Things/None"}]}]})",
            "/nodes/0/components/0/prefab: no resource 'Things/None'"},
        BadCase{
            R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "entries": [{"amount": 1.5}]}]}]})",
            "/nodes/0/components/0/entries/0/amount: expected a whole number"},
        BadCase{R"({"nodes": [{"name": "a", "layer": 40}]})", "/nodes/0/layer: layers are 0 to 31"},
        BadCase{R"({"nodes": [{"name": "a", "colour": 1}]})",
                "/nodes/0/colour: unknown node property"},
        BadCase{R"({"nodes": [{"template": "Things/Cube", "set": {"Nope": {"active": false}}}]})",
                "/nodes/0/set/Nope: no node 'Nope' to override"},
        BadCase{
            R"({"nodes": [{"template": "Things/Panel", "set": {"Card/Nope": {"active": false}}}]})",
            "scenes/First.json: /nodes/0/set/Card/Nope: no node 'Card/Nope' to override"},
        BadCase{
            R"({"nodes": [{"template": "Things/Panel", "set": {"Card": {"set": {"Button": {}}}}}]})",
            "/nodes/0/set/Card/set: a node inside a template is overridden by its full path"},
        BadCase{
            R"({"nodes": [{"template": "Things/Card", "set": {"Button": {"components": {"Holder": {"entries/1/amount": 2}}}}}]})",
            "/nodes/0/set/Button/components/Holder/entries/1/amount: no item '1' in a list of 1"},
        BadCase{
            R"({"nodes": [{"template": "Things/Card", "set": {"Button": {"components": {"Holder": {"entries/0/colour": 2}}}}}]})",
            "/nodes/0/set/Button/components/Holder/entries/0/colour: no 'colour' here to change"},
        BadCase{
            R"({"nodes": [{"template": "Things/Card", "set": {"Button": {"components": {"Holder": {"names/+": "c"}}}}}]})",
            "/nodes/0/set/Button/components/Holder/names/+: expected an array of items to append"},
        BadCase{R"({"nodes": [{"template": "Things/Card", "set": {"": {"params": {"tint": 1}}}}]})",
                "/nodes/0/set//params/tint: the node has no param 'tint' to override"},
        BadCase{R"({"nodes": [{"name": "a", "params": 3}]})",
                "/nodes/0/params: expected {\"name\": value}"},
        BadCase{R"({"nodes": [{"name": "a", "children": [{"name": "b", "components": [
                   {"type": "Camera"}, {"type": "Camra"}]}]}]})",
                "scenes/First.json: /nodes/0/children/0/components/1: unknown component type "
                "'Camra'"},
        BadCase{R"({"nodes": [{"template": "Things/Cube", "position": "up"}]})",
                "scenes/First.json: /nodes/0/position: expected"},
        BadCase{R"({"nodes": [{"template": "Things/Cube", "name": 7}]})",
                "scenes/First.json: /nodes/0/name: expected"},
        BadCase{R"({"nodes": [{"template": "Things/Cube", "colour": 1}]})",
                "scenes/First.json: /nodes/0/colour: a template instance only sets"},
        BadCase{R"({"nodes": [{"template": "Things/Typo"}]})",
                "resources/Things/Typo.json: /components/0: unknown component type 'holder'"},
        BadCase{R"({"nodes": [)", "scenes/First.json: [json.exception.parse_error"}));

TEST(TypeRegistryTest, ANameRegisteredTwiceIsAnError) {
    // A local registry starts without Holder, so the first Add succeeds whatever other tests have
    // registered.
    engine::TypeRegistry registry;
    registry.Add<Holder>();
    EXPECT_THROW(registry.Add<Holder>(), std::logic_error);
    // The refused second Add must leave the first entry in place.
    ASSERT_NE(registry.Find("Holder"), nullptr);
    // Compared by address, as there is one TypeInfo object for the type.
    EXPECT_EQ(registry.Find("Holder")->type, &engine::TypeInfo::Of<Holder>());
}

TEST_F(AuthoredDataTest, BrokenTemplateFailsWhenItLoads) {
    // The scene only refers to this template as a prefab and makes no clone of it. The load must
    // fail even so, which shows that a template's references are checked when it is loaded and not
    // at its first use.
    assets.Write("resources/Things/Broken.json",
                 R"({"name": "x", "components": [{"type": "Holder", "peer": "nowhere"}]})");
    assets.Write(
        "scenes/First.json",
        R"({"nodes": [{"name": "a", "components": [{"type": "Holder", "prefab": "Things/Broken"}]}]})");
    engine::Engine& e = Make();
    EXPECT_THROW(e.LoadSceneNow(0), engine::LoadError);
}

}  // namespace
