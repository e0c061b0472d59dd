/*
 * Checks that a faulty clip, controller or overrides file fails to load with a LoadError that
 * names the file, the place in it and the reason. Each row of the table is written out as the same
 * resource, loaded as the type its kind asks for, and its whole message compared. A good clip and
 * a good controller are written beside it for the rows that refer to them, so that those fail for
 * their own fault and not for a missing reference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/animation/ClipOverrides.h"
#include "tests/platform/animation/AnimationFixture.h"

namespace {

using engine::Assets;

struct BadFile {
    // Becomes the test's name, so it has to be unique and hold only characters GoogleTest accepts
    // there.
    const char* label;
    const char* kind;  // "clip", "controller" or "overrides"
    // Written to the file as it stands.
    const char* json;
    // What follows the file's name; the test puts "resources/Bad/File.json: " in front.
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the label in its reports, where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.label;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimationDataTest : public AnimationTest, public ::testing::WithParamInterface<BadFile> {};

// Load picks its type at compile time, so the kind is turned into a branch here. Whatever is
// neither "clip" nor "controller" loads as overrides, a misspelt kind included.
void LoadAs(Assets& assets, const std::string& kind) {
    if (kind == "clip")
        assets.Load<engine::Clip>("Bad/File");
    else if (kind == "controller")
        assets.Load<engine::CharacterController>("Bad/File");
    else
        assets.Load<engine::ClipOverrides>("Bad/File");
}

TEST_P(AnimationDataTest, FailsWithTheFileAndTheElement) {
    const BadFile& c = GetParam();
    assets.Write("resources/Good/walk.json", R"({"length": 1})");
    assets.Write("resources/Good/Controller.json", R"({"states": [
        {"name": "Walk", "clip": "Good/walk"}], "transitions": [{"trigger": "Walk", "to": "Walk"}]})");
    assets.Write("resources/Bad/File.json", c.json);
    // The scene has no nodes, so no component in it refers to the bad file, and the load below is
    // where the error comes up.
    Start(R"({"nodes": []})");
    try {
        LoadAs(engine->GetAssets(), c.kind);
        // Reached only when nothing was thrown. FAIL records the failure and returns, so a file
        // that loads cannot pass unnoticed.
        FAIL() << "loaded without an error";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("resources/Bad/File.json: ") + c.message);
    }
}

// Numbers in a path count from 0: /curves/0/keys/1/t is the time of the first curve's second key,
// and "/" alone is the file's root. Each row is kept sound apart from its one fault. UnknownKey
// has a valid length beside the misspelt one, or the missing length could be reported instead.
// KeysOutOfOrder puts both keys at 0.5, which shows that equal times are refused as well as
// falling ones. MissingClip names Good/run, which the test never writes, while Good/walk exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationDataTest,
    ::testing::Values(
        BadFile{"NoLength", "clip", R"({"loop": true})", "/: missing \"length\""},
        BadFile{"UnknownKey", "clip", R"({"length": 1, "lenght": 2})",
                "/lenght: unknown property 'lenght'"},
        BadFile{"ShortLoop", "clip", R"({"length": 0, "loop": true})",
                "/loop: a looping clip needs a length of at least 0.010000 s"},
        BadFile{"KeyAfterTheEnd", "clip", R"({"length": 1, "curves": [{"property": "scale",
                "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1.5, "v": [2, 2, 2]}]}]})",
                "/curves/0/keys/1/t: time 1.500000 is outside the clip (0 to 1.000000)"},
        BadFile{"KeysOutOfOrder", "clip", R"({"length": 1, "curves": [{"property": "scale",
                "keys": [{"t": 0.5, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 2, 2]}]}]})",
                "/curves/0/keys/1: keys must be in increasing time order"},
        BadFile{"WrongValueSize", "clip", R"({"length": 1, "curves": [{"property": "position",
                "keys": [{"t": 0, "v": [1, 2]}]}]})",
                "/curves/0/keys/0/v: expected an array of 3 numbers"},
        BadFile{"ActiveNeedsABool", "clip", R"({"length": 1, "curves": [{"property": "active",
                "keys": [{"t": 0, "v": [1, 2, 3]}]}]})",
                "/curves/0/keys/0/v: expected true or false"},
        BadFile{"UnknownProperty", "clip", R"({"length": 1, "curves": [{"property": "colour",
                "keys": [{"t": 0, "v": [1, 2, 3]}]}]})",
                "/curves/0/property: unknown property 'colour' (position, rotation, euler, scale "
                "or active)"},
        BadFile{"UnknownInterpolation", "clip", R"({"length": 1, "curves": [{"property": "scale",
                "interpolation": "cubic", "keys": [{"t": 0, "v": [1, 2, 3]}]}]})",
                "/curves/0/interpolation: unknown interpolation 'cubic' (linear, smooth or step)"},
        BadFile{"NoKeys", "clip", R"({"length": 1, "curves": [{"property": "scale", "keys": []}]})",
                "/curves/0/keys: expected an array of at least one key"},
        BadFile{"EventAfterTheEnd", "clip",
                R"({"length": 1, "events": [{"time": 2, "operation": "Mark"}]})",
                "/events/0/time: time 2.000000 is outside the clip (0 to 1.000000)"},
        BadFile{"EventsOutOfOrder", "clip", R"({"length": 1, "events": [
                {"time": 0.5, "operation": "Mark"}, {"time": 0.2, "operation": "Mark"}]})",
                "/events/1: events must be in time order"},
        BadFile{"EventWithoutOperation", "clip",
                R"({"length": 1, "events": [{"time": 0.5, "operation": ""}]})",
                "/events/0/operation: an event needs an operation name"},
        BadFile{"NoStates", "controller", R"({"states": []})",
                "/states: a controller needs at least one state"},
        BadFile{"TwoStatesOneName", "controller", R"({"states": [
                {"name": "Walk", "clip": "Good/walk"}, {"name": "Walk", "clip": "Good/walk"}]})",
                "/states/1: two states are named 'Walk'"},
        BadFile{"StateWithoutClip", "controller", R"({"states": [{"name": "Walk"}]})",
                "/states/0: state 'Walk' needs a clip"},
        BadFile{"MissingClip", "controller",
                R"({"states": [{"name": "Walk", "clip": "Good/run"}]})",
                "/states/0/clip: no resource 'Good/run'"},
        BadFile{"NextNamesNoState", "controller",
                R"({"states": [{"name": "Walk", "clip": "Good/walk", "next": "Run"}]})",
                "/states/0/next: no state 'Run'"},
        BadFile{"TransitionToNoState", "controller", R"({"states": [
                {"name": "Walk", "clip": "Good/walk"}], "transitions": [{"trigger": "Go", "to": "Run"}]})",
                "/transitions/0: no state 'Run' to go to"},
        BadFile{"TransitionWithoutTrigger", "controller", R"({"states": [
                {"name": "Walk", "clip": "Good/walk"}], "transitions": [{"to": "Walk"}]})",
                "/transitions/0: a transition needs a trigger"},
        BadFile{"UnknownEntry", "controller",
                R"({"entry": "Run", "states": [{"name": "Walk", "clip": "Good/walk"}]})",
                "/entry: no state 'Run'"},
        BadFile{"OverrideOfNoClip", "overrides",
                R"({"controller": "Good/Controller", "clips": {"run": "Good/walk"}})",
                "/clips/run: the controller has no clip named 'run'"},
        BadFile{"OverridesWithoutController", "overrides", R"({"clips": {}})",
                "/: missing \"controller\""}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
