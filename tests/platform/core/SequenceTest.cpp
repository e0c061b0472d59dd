/*
 * Checks when coroutine sequences started by a component resume, and what ends them, then tests
 * the frame clock alone. Runner's coroutines and its per-frame step all append to g_steps, so the
 * position of a "frame" entry shows on which side of the per-frame step a sequence resumed.
 * StartSequence runs the body up to its first wait; later parts run only from engine frames. SetUp
 * empties the global log before building the node and its Runner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

std::vector<std::string> g_steps;

class Runner : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}

    engine::Sequence Seconds(float s) {
        g_steps.push_back("start");
        co_await engine::WaitSeconds(s);
        g_steps.push_back("after seconds");
    }
    engine::Sequence Frames() {
        g_steps.push_back("f0");
        co_await engine::WaitFrame();
        g_steps.push_back("f1");
        co_await engine::WaitFrame();
        g_steps.push_back("f2");
    }
    // Logs nothing before its wait, so its only entry marks the moment of resumption.
    engine::Sequence EndOfFrame() {
        co_await engine::WaitEndOfFrame();
        g_steps.push_back("end of frame");
    }
    engine::Sequence DeactivateSelf() {
        g_steps.push_back("before");
        // Switches the owner off while this coroutine is itself running. The body still goes on to
        // the wait below, and must not be resumed from there.
        GetNode().SetActive(false);
        co_await engine::WaitFrame();
        g_steps.push_back("never");
    }
    void OnFrame() override { g_steps.push_back("frame"); }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_steps.clear();
        node = engine.CreateNode("runner");
        runner = node->AddComponent<Runner>();
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    engine::Engine engine;
    engine::Node* node = nullptr;
    Runner* runner = nullptr;
};

TEST_F(SequenceTest, RunsAtOnceUpToFirstWaitThenWaitsSeconds) {
    runner->StartSequence(runner->Seconds(0.1f));
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start"}));
    // Five frames of 1/60 s make 0.083 s, short of the 0.1 s wait; the sixth reaches it.
    for (int i = 0; i < 5; ++i)
        Frame();  // 0.083 s
    EXPECT_EQ(g_steps.back(), "frame");
    Frame();  // 0.1 s
    // Being last in the log also shows that the sequence resumed after that frame's per-frame
    // step.
    EXPECT_EQ(g_steps.back(), "after seconds");
}

TEST_F(SequenceTest, WaitFrameResumesAfterThePerFrameSteps) {
    runner->StartSequence(runner->Frames());
    // A wait begun before the frame ends within that same frame, after "frame", so each call here
    // moves the sequence on by one step.
    Frame();
    Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"f0", "frame", "f1", "frame", "f2"}));
}

TEST_F(SequenceTest, WaitEndOfFrameResumesInTheSameFrame) {
    runner->StartSequence(runner->EndOfFrame());
    Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"frame", "end of frame"}));
}

TEST_F(SequenceTest, KeepsRunningWhileDisabledAndEndsWithTheNode) {
    runner->StartSequence(runner->Frames());
    // Disabling stops the "frame" entries but not the sequence, which still reaches f1.
    runner->SetEnabled(false);
    Frame();
    EXPECT_EQ(g_steps.back(), "f1");
    node->SetActive(false);
    Frame();
    Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"f0", "f1"}));
    // The sequence is dropped, not merely paused: f2 was still to come when the node went
    // inactive.
    EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, DeactivatingItsOwnNodeEndsTheSequenceSafely) {
    runner->StartSequence(runner->DeactivateSelf());
    Frame();
    Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"before"}));
    EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, DestroyedOwnerNeverResumes) {
    runner->StartSequence(runner->Seconds(0.05f));
    // Takes effect only after the next per-frame step, hence the single "frame" below. Ten frames
    // last 0.167 s, well past the 0.05 s wait.
    engine.Destroy(node);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"start", "frame"}));
}

TEST(FrameClockTest, LongFramesAreClampedAndFixedStepsCounted) {
    engine::FrameClock clock;
    // A 10 s frame counts as kMaxFrameTime, and only whole 0.02 s steps are counted.
    EXPECT_EQ(clock.BeginFrame(10.0f), static_cast<int>(engine::FrameClock::kMaxFrameTime / 0.02f));
    EXPECT_FLOAT_EQ(clock.FrameTime(), engine::FrameClock::kMaxFrameTime);
    int steps = 0;
    for (int i = 0; i < 60; ++i)
        steps += clock.BeginFrame(1.0f / 60.0f);
    // Sixty frames make one second, or 50 steps of 0.02 s. Each frame is shorter than a step, so
    // the clock must carry the remainder from frame to frame for a step to fall due at all.
    EXPECT_EQ(steps, 50);
}

}  // namespace
