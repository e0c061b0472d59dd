/*
 * Checks how queued pointer and key events become the mouse, touch and key state that components
 * read. The Inject calls only queue; RunFrame applies the queue before the per-frame step, so each
 * test injects, runs a frame and then inspects the state. Down and up flags, and a touch's phase,
 * describe a single frame, which is why many tests run another frame just to see them pass. Mouse
 * and touch mirror each other, in a direction set by SetTouchScreen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

using engine::Input;
using engine::Key;
using engine::kMousePointer;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Has to stay declared after engine: members are initialised in declaration order, and this
    // one is obtained from it.
    Input& input = Input::Of(engine);
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
};

// Reads the input state in the per-frame step, as game components do.
class Reader : public engine::Component {
public:
    static void Describe(engine::TypeInfo&) {}
    void OnFrame() override {
        const Input& input = Input::Of(GetEngine());
        // Asks for the press first, so the frame of the press reads "down" even if the button also
        // counts as held.
        seen.push_back(input.GetMouseButtonDown(0) ? "down"
                       : input.GetMouseButton(0)   ? "held"
                                                   : "-");
    }
    std::vector<std::string> seen;
};

TEST_F(InputTest, QueuedEventsApplyInTheInputPhaseOfTheNextFrame) {
    Reader* reader = engine.CreateNode("r")->AddComponent<Reader>();
    input.InjectPointerDown(kMousePointer, {10, 20});
    // Still up: the press is only queued until the next frame.
    EXPECT_FALSE(input.GetMouseButton(0));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), (Vec2{10, 20}));
    Frame();
    input.InjectPointerUp(kMousePointer, {30, 40});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    Frame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    // One entry per frame. The press shows as "down" in the very frame that applied it, and the
    // release already reads "-" in its own frame.
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"down", "held", "-", "-"}));
}

TEST_F(InputTest, MouseIsTheFirstTouchWithoutATouchScreen) {
    input.InjectPointerMove(kMousePointer, {5, 5});  // hovering is no touch
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    input.InjectPointerDown(kMousePointer, {100, 200});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{100, 200}));
    input.InjectPointerMove(kMousePointer, {100, 150});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The change since the last frame: 150 - 200 = -50 in y.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, -50}));
    // A frame without events turns the touch Stationary and its delta back to zero.
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    input.InjectPointerUp(kMousePointer, {100, 150});
    Frame();
    // A released touch stays listed for one frame as Ended, so readers can see it finish; the next
    // frame drops it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    // The right button is no touch.
    input.InjectPointerDown(-2, {1, 1});
    Frame();
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, OnATouchScreenTheMouseFollowsTheFirstTouch) {
    input.SetTouchScreen(true);
    // Pointer 3 is the first finger down, so it drives mouse button 0 whatever its number.
    input.InjectPointerDown(3, {50, 60});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), (Vec2{50, 60}));
    input.InjectPointerUp(3, {55, 65});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The release carries its own position, and the mouse takes it.
    EXPECT_EQ(input.MousePosition(), (Vec2{55, 65}));
}

TEST_F(InputTest, ASecondFingerDoesNotTakeTheFirstTouch) {
    input.SetTouchScreen(true);
    // Finger 4 goes down before finger 1, so index 0 has to follow the order of pressing and not
    // the lower id.
    input.InjectPointerDown(4, {10, 10});
    Frame();
    input.InjectPointerDown(1, {300, 300});
    input.InjectPointerMove(1, {310, 300});
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 10}));
    // Pressed and moved within one frame, the touch still reports Began, so its start is not lost.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.MousePosition(), (Vec2{10, 10}));
    input.InjectPointerUp(4, {12, 10});
    Frame();
    // The lifted finger keeps index 0 during its Ended frame; only in the next does finger 1 move
    // up from index 1.
    EXPECT_EQ(input.GetTouch(0).fingerId, 4);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButton(0));  // the other finger is still down
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, BadPointerInputLeavesNoStuckState) {
    input.SetTouchScreen(true);
    input.InjectPointerUp(0, {1, 1});     // release without a press
    input.InjectPointerMove(2, {1, 1});   // a finger that is not down
    input.InjectPointerDown(-9, {1, 1});  // no such pointer
    input.InjectPointerUp(kMousePointer, {1, 1});
    // All four events are ignored: no touch appears, and the mouse button reports no release.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    input.InjectPointerDown(0, {20, 30});
    input.InjectPointerDown(0, {25, 30});  // a second press of a held finger moves it
    input.InjectPointerMove(0, {NAN, 1});  // keeps the finger where it was
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The second press moved the finger from (20, 30) to (25, 30), and the NAN move was dropped
    // whole, including its valid y of 1. The phase is Began despite the move.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{25, 30}));
    input.InjectPointerUp(0, {-50, 9000});  // off the screen
    Frame();
    // The first frame shows the touch as Ended, the second removes it.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
    // Reading a touch that is not there gives the last position, not a jump to the origin.
    const engine::Touch none = input.GetTouch(0);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    // The position off the screen is kept as sent, not clamped.
    EXPECT_EQ(none.position, (Vec2{-50, 9000}));
}

TEST_F(InputTest, KeysPressedThisFrame) {
    // Presses and releases in one call, so a single frame reports both key down and key up, yet
    // the key is not held.
    input.InjectKey(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Enter));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    input.InjectKeyDown(Key::A);
    // A repeated press while the key is held adds nothing: two frames on, the key is still held
    // and no new key down is reported.
    input.InjectKeyDown(Key::A);
    Frame();
    Frame();
    EXPECT_TRUE(input.GetKey(Key::A));
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    input.InjectKeyUp(Key::A);
    // The repeated release is harmless too; key up is still reported once the frame has run.
    input.InjectKeyUp(Key::A);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_FALSE(input.GetKey(Key::A));
    // Key::Count, passed like a key, reads as not held.
    EXPECT_FALSE(input.GetKey(Key::Count));
}

}  // namespace
