/*
 * Checks the character state machine: triggers, states and the replacement of clips per character.
 * The fixture writes the clips, one controller and one override file, then starts three
 * characters, of which a and b name the controller and c names the override file. Tests set
 * triggers between frames; the next Frames call acts on them and moves the clip on by a quarter
 * second. The clips are told apart by their names, by the operation they log and by the position
 * they set.
 */
#include <gtest/gtest.h>

#include "tests/platform/animation/AnimationFixture.h"

namespace {

using engine::CharacterStateMachine;
using engine::Clip;

class StateMachineTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // walk and walk2 differ just in distance, 1 against 10, so the x position tells which one
        // is playing. In the same way order1 logs Mark and order0 logs MarkAgain.
        assets.Write("resources/Char/walk.json", R"({"length": 1, "loop": true, "curves": [
            {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [1, 0, 0]}]}]})");
        assets.Write("resources/Char/walk2.json", R"({"length": 1, "loop": true, "curves": [
            {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]}]})");
        assets.Write("resources/Char/order1.json",
                     R"({"length": 0.5, "events": [{"time": 0, "operation": "Mark"}]})");
        assets.Write("resources/Char/order0.json",
                     R"({"length": 0.5, "events": [{"time": 0, "operation": "MarkAgain"}]})");
        assets.Write("resources/Char/wait.json", R"({"length": 1, "loop": true})");
        assets.Write("resources/Char/receive1.json", R"({"length": 0.5})");
        assets.Write("resources/Char/receive3.json", R"({"length": 0.5, "curves": [
            {"property": "position", "keys": [{"t": 0, "v": [0, 5, 0]}]}]})");
        // Three ways out of a state: a trigger acts at once, a trigger with atEnd waits for the
        // clip to finish, and next needs no trigger. A transition without from applies in any
        // state.
        assets.Write("resources/Char/Controller.json", R"({"entry": "Walk",
            "states": [{"name": "Order", "clip": "Char/order1"},
                       {"name": "Walk", "clip": "Char/walk"},
                       {"name": "Wait", "clip": "Char/wait"},
                       {"name": "Receive", "clip": "Char/receive1", "next": "Wait"}],
            "transitions": [{"from": "Walk", "trigger": "Order", "to": "Order"},
                            {"from": "Order", "trigger": "Wait", "to": "Wait", "atEnd": true},
                            {"from": "Wait", "trigger": "Receive", "to": "Receive"},
                            {"trigger": "Walk", "to": "Walk"}]})");
        // The key is the name of the clip to replace, not of the state: order1 belongs to the
        // state Order.
        assets.Write("resources/Char/ForC.json",
                     R"({"controller": "Char/Controller", "clips": {"order1": "Char/order0"}})");
        Start(R"({"nodes": [
            {"name": "a", "components": [{"type": "CharacterStateMachine", "controller": "Char/Controller"},
                                         {"type": "AnimProbe"}]},
            {"name": "b", "components": [{"type": "CharacterStateMachine", "controller": "Char/Controller"},
                                         {"type": "AnimProbe"}]},
            {"name": "c", "components": [{"type": "CharacterStateMachine", "overrides": "Char/ForC"},
                                         {"type": "AnimProbe"}]}]})");
        a = Find<CharacterStateMachine>("a");
        b = Find<CharacterStateMachine>("b");
        c = Find<CharacterStateMachine>("c");
    }
    const Clip* Load(const char* path) { return engine->GetAssets().Load<Clip>(path); }

    CharacterStateMachine* a = nullptr;
    CharacterStateMachine* b = nullptr;
    CharacterStateMachine* c = nullptr;
};

TEST_F(StateMachineTest, TriggersMoveBetweenStatesAndAreConsumed) {
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Walk");
    // Ordering and waiting are asked for in the same frame: waiting follows the order clip.
    EXPECT_TRUE(a->SetTrigger("Order"));
    // No transition out of Walk uses this trigger, but it is accepted and stays set until Order
    // can use it. Dance is refused because no transition names it.
    EXPECT_TRUE(a->SetTrigger("Wait"));
    EXPECT_FALSE(a->SetTrigger("Dance"));
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Order");
    EXPECT_FALSE(a->IsTriggerSet("Order"));
    EXPECT_TRUE(a->IsTriggerSet("Wait"));
    // Order was entered in frame 2 and stood at 0.25 after it; this frame brings it to 0.5, its
    // length. The atEnd transition is taken one frame later.
    Frames(1);  // the order clip reaches its end
    EXPECT_EQ(a->CurrentState(), "Order");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Wait");
    EXPECT_FALSE(a->IsTriggerSet("Wait"));

    a->SetTrigger("Receive");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Receive");
    // Unlike atEnd, next moves on in the same frame in which the clip ends.
    Frames(1);  // the receive clip ends and goes on by itself
    EXPECT_EQ(a->CurrentState(), "Wait");
    a->SetTrigger("Walk");  // from any state
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Walk");

    b->SetTrigger("Order");
    // Taken back before a frame has run, the trigger has no effect. Had b entered Order, the log
    // below would hold a second Mark.
    b->ResetTrigger("Order");
    Frames(1);
    EXPECT_EQ(b->CurrentState(), "Walk");
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"2:Mark"}));
}

TEST_F(StateMachineTest, OverridesReplaceNamedClipsForOneCharacterOnly) {
    engine::ClipOverrides& overrider = a->Overrides();
    EXPECT_TRUE(overrider.SetOverride("order1", Load("Char/order0")));
    EXPECT_TRUE(overrider.SetOverride("receive1", Load("Char/receive3")));
    // The controller uses no clip called order5, so there is nothing to replace.
    EXPECT_FALSE(overrider.SetOverride("order5", Load("Char/order0")));
    a->SetTrigger("Order");
    b->SetTrigger("Order");
    Frames(1);
    EXPECT_EQ(a->CurrentClip()->Name(), "order0");
    EXPECT_EQ(b->CurrentClip()->Name(), "order1");
    EXPECT_EQ(AnimProbe::Calls(), (std::vector<std::string>{"1:MarkAgain", "1:Mark"}));

    a->SetTrigger("Wait");
    // The first frame brings the order clip from 0.25 to its end at 0.5, the second enters Wait,
    // from where Receive can be triggered.
    Frames(2);
    a->SetTrigger("Receive");
    Frames(1);
    EXPECT_EQ(a->CurrentClip()->Name(), "receive3");
    EXPECT_FLOAT_EQ(a->GetNode().LocalPosition().y, 5);
    // A null clip removes the override. The one for order1 remains, hence the count of 1.
    EXPECT_TRUE(a->SetOverride("receive1", nullptr));
    EXPECT_EQ(a->Overrides().Find("receive1"), nullptr);
    EXPECT_EQ(a->Overrides().Count(), 1u);
}

TEST_F(StateMachineTest, OverridingThePlayingClipKeepsItsTime) {
    Frames(2);  // walk at 0.5
    // The time carries over, so the next frame gives 0.5 + 0.25 = 0.75 and x = 10 * 0.75 = 7.5.
    // Starting over would give 2.5. Character b keeps the original walk and stands at 0.75.
    a->SetOverride("walk", Load("Char/walk2"));
    Frames(1);
    EXPECT_EQ(a->CurrentClip()->Name(), "walk2");
    EXPECT_FLOAT_EQ(a->Time(), 0.75f);
    EXPECT_FLOAT_EQ(a->GetNode().LocalPosition().x, 7.5f);
    EXPECT_FLOAT_EQ(b->GetNode().LocalPosition().x, 0.75f);
}

TEST_F(StateMachineTest, AuthoredOverridesBringTheirController) {
    // Both pointers are equal: the characters share one loaded controller, though c reached it
    // through its override file.
    EXPECT_EQ(c->Controller(), a->Controller());
    c->SetTrigger("Order");
    Frames(1);
    EXPECT_EQ(c->CurrentClip()->Name(), "order0");
}

TEST_F(StateMachineTest, DeactivationClearsTriggersAndActivationStartsOver) {
    a->SetTrigger("Order");
    Frames(1);
    a->SetTrigger("Walk");
    // The state, the clip and the pending trigger are gone at once, without a frame in between.
    a->GetNode().SetActive(false);
    EXPECT_EQ(a->CurrentState(), "");
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->IsTriggerSet("Walk"));
    a->GetNode().SetActive(true);
    // Activation enters the entry state directly, again before a frame has run.
    EXPECT_EQ(a->CurrentState(), "Walk");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Walk");
}

}  // namespace
