/*
 * Checks when clip events call operations on the components beside the player, and what ends or
 * blocks those calls. AnimProbe logs each call it gets as "frame:operation", and the tests compare
 * the whole log, so a missing, repeated, late or misordered call fails. The clip files are written
 * before Start, because the scene loads them by name. The table covers single clips and
 * interruptions by the event's own operation; the separate tests cover small frame steps, play by
 * name, inactive nodes and operations that nobody offers.
 */
#include <gtest/gtest.h>

#include "tests/platform/animation/AnimationFixture.h"

namespace {

// The player and the probe share one node, since events look for their operation on the player's
// node. Both clips are listed, so a test that uses this scene has to write both files.
const char* const kCameraScene = R"({"nodes": [{"name": "cam", "components": [
    {"type": "ClipPlayer", "clips": ["Clips/Main", "Clips/Other"], "defaultClip": "Clips/Main",
     "playOnActivate": true},
    {"type": "AnimProbe"}]}]})";

struct EventCase {
    const char* label;
    const char* mainClip;
    const char* otherClip;
    int frames;
    std::vector<std::string> calls;  // "frame:operation"
    // Index of the scene expected after the last frame; it differs from 0 just for the case that
    // loads the next scene.
    int sceneAfter;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.label;
}

// AnimationTest already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class ClipEventTest : public AnimationTest, public ::testing::WithParamInterface<EventCase> {};

// Frames are a quarter second: frame n advances the clip over ((n-1)/4, n/4].
TEST_P(ClipEventTest, FiresEachEventOnceAtItsFrame) {
    const EventCase& c = GetParam();
    assets.Write("resources/Clips/Main.json", c.mainClip);
    assets.Write("resources/Clips/Other.json", c.otherClip);
    Start(kCameraScene);
    Frames(c.frames);
    EXPECT_EQ(AnimProbe::Calls(), c.calls);
    EXPECT_EQ(engine->SceneIndex(), c.sceneAfter);
}

// Has no events, so every logged call in these cases comes from the main clip.
const char* const kPlainOther = R"({"length": 1})";

// An event at 0 belongs to frame 1 although the interval is open there. In EveryLoop a lap takes
// four frames: frame 4 reaches 1 s and wraps, which fires the event at 0 again, and 0.5 in the
// second lap falls in frame 6. Where end and start share a frame, the end event comes first.
// Playing another clip, stopping or deactivating drops even later events of the same time; the new
// clip's event at 0 waits for the next frame. Most cases run past the end to show that nothing
// fires twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEventTest,
    ::testing::Values(
        EventCase{"AtZero",
                  R"({"length": 1, "events": [{"time": 0, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"1:Mark"},
                  0},
        EventCase{"OnAFrame",
                  R"({"length": 1, "events": [{"time": 0.5, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"2:Mark"},
                  0},
        EventCase{"BetweenFrames",
                  R"({"length": 1, "events": [{"time": 0.3, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"2:Mark"},
                  0},
        EventCase{"AtTheEnd",
                  R"({"length": 1, "events": [{"time": 1, "operation": "Mark"}]})",
                  kPlainOther,
                  8,
                  {"4:Mark"},
                  0},
        EventCase{"SameTimeInAuthoredOrder",
                  R"({"length": 1, "events": [
                      {"time": 0.5, "operation": "Mark"}, {"time": 0.5, "operation": "MarkAgain"}]})",
                  kPlainOther,
                  6,
                  {"2:Mark", "2:MarkAgain"},
                  0},
        EventCase{"ZeroLength",
                  R"({"length": 0, "events": [{"time": 0, "operation": "Mark"}]})",
                  kPlainOther,
                  4,
                  {"1:Mark"},
                  0},
        EventCase{"EveryLoop",
                  R"({"length": 1, "loop": true, "events": [
                      {"time": 0, "operation": "Mark"}, {"time": 0.5, "operation": "MarkAgain"}]})",
                  kPlainOther,
                  8,
                  {"1:Mark", "2:MarkAgain", "4:Mark", "6:MarkAgain", "8:Mark"},
                  0},
        EventCase{"LoopEndAndStartBothFire",
                  R"({"length": 1, "loop": true, "events": [
                      {"time": 0, "operation": "Mark"}, {"time": 1, "operation": "MarkAgain"}]})",
                  kPlainOther,
                  5,
                  {"1:Mark", "4:MarkAgain", "4:Mark"},
                  0},
        EventCase{"PlayingAnotherClipEndsThisOne",
                  R"({"length": 1, "events": [
                      {"time": 0.25, "operation": "PlayOther"}, {"time": 0.25, "operation": "Mark"},
                      {"time": 0.75, "operation": "Mark"}]})",
                  R"({"length": 1, "events": [{"time": 0, "operation": "MarkAgain"}]})",
                  6,
                  {"1:PlayOther", "2:MarkAgain"},
                  0},
        EventCase{"Stop",
                  R"({"length": 1, "events": [
                      {"time": 0.25, "operation": "StopPlayer"}, {"time": 0.25, "operation": "Mark"},
                      {"time": 0.5, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"1:StopPlayer"},
                  0},
        EventCase{"DeactivatingTheNode",
                  R"({"length": 1, "events": [
                      {"time": 0.25, "operation": "Deactivate"}, {"time": 0.25, "operation": "Mark"},
                      {"time": 0.5, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"1:Deactivate"},
                  0},
        // The node lives until the end of the frame, so the rest of this frame's events run.
        EventCase{"DestroyingTheNode",
                  R"({"length": 1, "events": [
                      {"time": 0.25, "operation": "DestroyNode"}, {"time": 0.25, "operation": "Mark"},
                      {"time": 0.5, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"1:DestroyNode", "1:Mark"},
                  0},
        EventCase{"LoadingAScene",
                  R"({"length": 1, "events": [
                      {"time": 0.25, "operation": "LoadNext"}, {"time": 0.5, "operation": "Mark"}]})",
                  kPlainOther,
                  6,
                  {"1:LoadNext"},
                  1}),
    [](const auto& param) { return std::string(param.param.label); });

// 1/60 has no exact float value, so thirty steps need not add up to exactly 0.5. The event must
// still fall in frame 30, not 31, and the one at the end in frame 60. The remaining 20 frames show
// that neither fires again.
TEST_F(AnimationTest, EventsKeepTheirFramesAtSixtyFramesPerSecond) {
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0.5, "operation": "Mark"}, {"time": 1, "operation": "MarkAgain"}]})");
    assets.Write("resources/Clips/Other.json", kPlainOther);
    Start(kCameraScene);
    for (int i = 0; i < 80; ++i)
        engine->RunFrame(1.0f / 60);
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"30:Mark", "60:MarkAgain"}));
}

TEST_F(AnimationTest, PlayByNameReplacesTheClipAndUnknownNamesChangeNothing) {
    // Without a name of its own, this clip goes by its file name, Main.
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0.75, "operation": "Mark"}]})");
    assets.Write("resources/Clips/Other.json", R"({"name": "Second", "length": 1, "events": [
        {"time": 0.5, "operation": "MarkAgain"}]})");
    Start(kCameraScene);
    auto* player = Find<engine::ClipPlayer>("cam");
    Frames(1);
    // The refused call leaves Main running, as the next check shows.
    EXPECT_FALSE(player->Play("Other"));  // the authored name wins over the file name
    EXPECT_TRUE(player->IsPlaying("Main"));
    EXPECT_TRUE(player->Play("Second"));
    // Second starts from 0 after frame 1: it reaches 0.25 in frame 2 and 0.5 in frame 3, hence
    // "3:MarkAgain". Main would have reached its event at 0.75 in that same frame 3, so its
    // absence proves that it was replaced. Frame 5 brings Second to its end.
    Frames(4);
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"3:MarkAgain"}));
    EXPECT_FALSE(player->IsPlaying());
    // A clip that has run out stays current, with its time held at its length.
    EXPECT_EQ(player->CurrentClip()->Name(), "Second");
    EXPECT_FLOAT_EQ(player->Time(), 1.0f);
}

TEST_F(AnimationTest, AClipStartedWhileInactiveWaitsAndDeactivationStopsIt) {
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0, "operation": "Mark"}]})");
    Start(R"({"nodes": [{"name": "cam", "active": false, "components": [
        {"type": "ClipPlayer", "clips": ["Clips/Main"]}, {"type": "AnimProbe"}]}]})");
    engine::Node* cam = engine->FindNode("cam");
    auto* player = cam->GetComponent<engine::ClipPlayer>();
    EXPECT_FALSE(player->Play());  // no default clip
    // Play accepts the clip on an inactive node, but its time does not move until the node is
    // active.
    ASSERT_TRUE(player->Play("Main"));
    Frames(2);
    EXPECT_TRUE(AnimProbe::Calls().empty());
    cam->SetActive(true);
    Frames(1);
    // Frames are counted by the engine, not by the player: two passed while the node was inactive,
    // so the event at 0 comes in the third.
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"3:Mark"}));
    cam->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    // Activating again does not resume the stopped clip, because this player is not set to play on
    // activation. The log keeps its single call.
    cam->SetActive(true);
    Frames(2);
    EXPECT_EQ(AnimProbe::Calls().size(), 1u);
}

TEST_F(AnimationTest, AnEventNoComponentDeclaresFailsWhenTheClipStarts) {
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0.5, "operation": "Mark"}, {"time": 0.5, "operation": "NoSuchThing"}]})");
    Start(R"({"nodes": [{"name": "rig", "children": [{"name": "cam", "components": [
        {"type": "ClipPlayer", "clips": ["Clips/Main"]}, {"type": "AnimProbe"}]}]}]})");
    auto* player = Find<engine::ClipPlayer>("rig/cam");
    try {
        // No frame is run: the operations are looked up when the clip starts, not when their time
        // comes. Event 0 passes because the probe has Mark, so the error points to index 1.
        player->Play("Main");
        FAIL() << "expected a LoadError";
    } catch (const engine::LoadError& e) {
        EXPECT_STREQ(e.what(),
                     "resources/Clips/Main.json: /events/1/operation: no component on node "
                     "'rig/cam' has an operation 'NoSuchThing'");
    }
    // The failed start leaves the player stopped, not half started.
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationTest, AMissingOperationFailsTheSceneLoadOfAPlayerThatPlaysAtOnce) {
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0.5, "operation": "NoSuchThing"}]})");
    // Playing on activation starts the clip inside Start, so the same lookup failure comes out of
    // the scene load.
    EXPECT_THROW(Start(R"({"nodes": [{"name": "cam", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Main", "playOnActivate": true}]}]})"),
                 engine::LoadError);
    engine.reset();
}

TEST_F(AnimationTest, DisabledComponentsMissTheEventButOthersGetIt) {
    assets.Write("resources/Clips/Main.json", R"({"length": 1, "events": [
        {"time": 0, "operation": "Mark"}]})");
    Start(R"({"nodes": [{"name": "cam", "components": [
        {"type": "ClipPlayer", "defaultClip": "Clips/Main", "playOnActivate": true},
        {"type": "AnimProbe", "enabled": false}, {"type": "AnimProbe"}]}]})");
    Frames(2);
    // Two probes share the node. One entry means that the enabled probe was called once and the
    // disabled one skipped.
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"1:Mark"}));
}

}  // namespace
