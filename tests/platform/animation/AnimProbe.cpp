/*
 * Gives clip events something to call: each handler logs its name with the frame number, and most
 * then change the player, the node or the scene from inside the event. The log is shared by all
 * probes, so it keeps the order across nodes and outlives a destroyed one; the fixture empties it
 * before each test.
 */
#include "tests/platform/animation/AnimationFixture.h"

#include "platform/core/Node.h"

namespace {

// A call to Mark in frame 5 is logged as "5:Mark".
std::string Stamp(engine::Component& c, const char* what) {
    return std::to_string(c.GetEngine().Clock().FrameCount()) + ":" + what;
}

}  // namespace

// These strings are the names the methods are found by at run time.
void AnimProbe::Describe(engine::TypeInfo& t) {
    t.Operation("Mark", &AnimProbe::Mark);
    t.Operation("MarkAgain", &AnimProbe::MarkAgain);
    t.Operation("PlayOther", &AnimProbe::PlayOther);
    t.Operation("StopPlayer", &AnimProbe::StopPlayer);
    t.Operation("Deactivate", &AnimProbe::Deactivate);
    t.Operation("DestroyNode", &AnimProbe::DestroyNode);
    t.Operation("LoadNext", &AnimProbe::LoadNext);
    t.Operation("Walk", &AnimProbe::Walk);
}

std::vector<std::string>& AnimProbe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void AnimProbe::Mark() {
    Calls().push_back(Stamp(*this, "Mark"));
}

void AnimProbe::MarkAgain() {
    Calls().push_back(Stamp(*this, "MarkAgain"));
}

void AnimProbe::PlayOther() {
    Calls().push_back(Stamp(*this, "PlayOther"));
    GetNode().GetComponent<engine::ClipPlayer>()->Play("Other");
}

void AnimProbe::StopPlayer() {
    Calls().push_back(Stamp(*this, "StopPlayer"));
    GetNode().GetComponent<engine::ClipPlayer>()->Stop();
}

void AnimProbe::Deactivate() {
    Calls().push_back(Stamp(*this, "Deactivate"));
    GetNode().SetActive(false);
}

void AnimProbe::DestroyNode() {
    // Logged first, while the node is certain to be there.
    Calls().push_back(Stamp(*this, "DestroyNode"));
    GetEngine().Destroy(&GetNode());
}

void AnimProbe::LoadNext() {
    Calls().push_back(Stamp(*this, "LoadNext"));
    GetEngine().LoadScene(1);
}

void AnimProbe::Walk() {
    Calls().push_back(Stamp(*this, "Walk"));
    GetNode().GetComponent<engine::CharacterStateMachine>()->SetTrigger("Walk");
}
