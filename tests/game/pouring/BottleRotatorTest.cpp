#include <gtest/gtest.h>

#include "platform/animation/ClipPlayer.h"
#include "tests/game/pouring/PouringFixture.h"

namespace pouring_test {
namespace {

using engine::Quat;
using engine::Vec2;
using Bottles = game::BottleRotator::Bottles;

// rotateSpeed 5 with a fixed step of 1/32 s: 0.15625 degrees per pixel.
constexpr float kDegreesPerPixel = 5.0f / 32;
constexpr Vec2 kPress{360, 900};

class BottleRotatorTest : public PouringFixture {
protected:
    // What a station does before the player tilts: node, kind, control on, set-up.
    void Arm(engine::Node* node, Bottles kind) {
        game::BottleRotator::bottle = node;
        game::BottleRotator::Bottle = kind;
        Rotator()->SetActive(true);
        game::BottleRotator::Instance->SetBottleFunc();
    }
    engine::Node* Probe() {
        engine::Node* node = engine.CreateNode("Probe");
        engine.CreateNode("Drain", node);
        // The stations play their return clips on what was tilted.
        node->AddComponent<engine::ClipPlayer>();
        return node;
    }
    // The true tilt of a node, whatever the length of its stored rotation.
    static float Tilt(const engine::Node* node) {
        return engine::Angle(Quat{}, engine::Normalized(node->LocalRotation()));
    }
    // Presses, then moves the pointer by `dy` pixels a frame until the control closes or
    // `frames` have passed; returns the frames moved.
    int Drag(float dy, int frames) {
        driver.Press(kPress);
        Frames(1);
        Vec2 at = kPress;
        for (int i = 1; i <= frames; ++i) {
            at.y += dy;
            driver.MoveTo(at);
            Frames(1);
            if (!Rotator()->ActiveSelf()) return i;
        }
        return frames;
    }
};

// Measured from the unnormalised start (0.2, 0, 0, 1), the 87 degree threshold is reached at
// a tilt of about 111.9 degrees; from the normalised start it would be about 109.6.
TEST_F(BottleRotatorTest, OneShotBottleFlowsAtAbout112DegreesAndSnapsTo110) {
    engine::Node* bottle = Bottle(0);
    Arm(bottle, Bottles::OneShot);
    driver.Press(kPress);
    Frames(1);
    EXPECT_NEAR(Tilt(bottle), 22.62f, 0.01f);
    Vec2 at = kPress;
    float lastTilt = Tilt(bottle);
    for (int i = 0; i < 400 && Rotator()->ActiveSelf(); ++i) {
        lastTilt = Tilt(bottle);
        at.y -= 2;
        driver.MoveTo(at);
        Frames(1);
    }
    ASSERT_FALSE(Rotator()->ActiveSelf());
    const float step = 2 * kDegreesPerPixel;
    EXPECT_LT(lastTilt, 111.93f + 0.01f);
    EXPECT_GE(lastTilt + step, 111.93f - 0.01f);
    EXPECT_EQ(bottle->LocalRotation(), Quat::Euler(110, 0, 0));
    EXPECT_FALSE(game::BottleRotator::Instance->m_Rotatable);
    // The station's pour has started with the ordered bottle's stream.
    EXPECT_TRUE(Stream(0)->ActiveSelf());
    EXPECT_TRUE(Controller().Enabled());
    EXPECT_EQ(Controller().liquid, Stream(0));
}

// Each kind from its start rotation: the first move turns it (its guard passes at the start
// angle), and dragging down ends at the kind's pouring rotation.
TEST_F(BottleRotatorTest, EveryKindPassesItsGuardAtTheStartAndReachesItsPouringRotation) {
    struct Case {
        Bottles kind;
        Quat start, pouring;
        int waitFrames;
    };
    const Case cases[] = {
        {Bottles::Mixer, Quat::Euler(0, 0, 340), Quat::Euler(0, 0, 250), 0},
        {Bottles::Tonic, Quat::Euler(0, 0, 20), Quat::Euler(0, 0, 110), 33},
        {Bottles::OneShot, Quat{0.2f, 0, 0, 1}, Quat::Euler(110, 0, 0), 0},
        {Bottles::TwoShot, Quat::Euler(20, 90, 0), Quat::Euler(70, 270, 180), 0},
        {Bottles::ThreeShot, Quat::Euler(20, 90, 0), Quat::Euler(70, 270, 180), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        engine::Node* node = Probe();
        Arm(node, c.kind);
        Frames(c.waitFrames);
        EXPECT_EQ(game::BottleRotator::Instance->startRot, c.start);
        driver.Press(kPress);
        Frames(1);
        Vec2 at = kPress;
        for (int i = 0; i < 400 && Rotator()->ActiveSelf(); ++i) {
            at.y -= 2;
            driver.MoveTo(at);
            Frames(1);
            if (i == 0) {
                EXPECT_GT(engine::Angle(Normalized(c.start), node->LocalRotation()), 0.2f);
            }
        }
        EXPECT_FALSE(Rotator()->ActiveSelf());
        EXPECT_EQ(node->LocalRotation(), c.pouring);
        driver.Release(kPress);
        Frames(1);
        Stream(0)->SetActive(false);
    }
}

// Turning the bottle back below 20 degrees freezes the control: no input is read until the
// release springs it back and a new press starts again.
TEST_F(BottleRotatorTest, AFailedGuardFreezesTheControlUntilRelease) {
    engine::Node* bottle = Probe();
    Arm(bottle, Bottles::OneShot);
    Drag(+2, 12);  // 3.75 degrees back from 22.6
    const Quat frozen = bottle->LocalRotation();
    EXPECT_LT(engine::EulerAngles(frozen).x, 20);
    for (float dy : {+4.0f, -4.0f, -40.0f}) {
        driver.MoveTo({kPress.x, kPress.y + dy});
        Frames(1);
        EXPECT_EQ(bottle->LocalRotation(), frozen);
    }
    driver.Release(kPress);
    Frames(1);
    EXPECT_EQ(bottle->LocalRotation(), (Quat{0.2f, 0, 0, 1}));
    Drag(-2, 3);
    EXPECT_NEAR(Tilt(bottle), 22.62f + 3 * 2 * kDegreesPerPixel, 0.01f);
}

// A release springs an unfinished tilt back; leaving the control keeps it.
TEST_F(BottleRotatorTest, ReleaseSpringsBackAndLeavingKeepsTheTilt) {
    engine::Node* bottle = Probe();
    Arm(bottle, Bottles::TwoShot);
    Drag(-4, 10);
    EXPECT_GT(engine::Angle(Quat::Euler(20, 90, 0), bottle->LocalRotation()), 5);
    driver.Release(kPress);
    Frames(1);
    EXPECT_EQ(bottle->LocalRotation(), Quat::Euler(20, 90, 0));
    Drag(-4, 10);
    const Quat tilted = bottle->LocalRotation();
    driver.MoveTo({-50, kPress.y});  // off the screen: the control is left
    Frames(1);
    EXPECT_FALSE(game::BottleRotator::Instance->m_Rotatable);
    EXPECT_EQ(bottle->LocalRotation(), tilted);
}

// The tonic's control and the mixer's (after WaitForMixerDrainAnim) ignore presses for 1 s.
TEST_F(BottleRotatorTest, PressesWithinTheOneSecondHoldsAreIgnored) {
    for (Bottles kind : {Bottles::Tonic, Bottles::Mixer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        engine::Node* node = Probe();
        const Quat rest = Quat::Euler(0, 0, 45);
        node->SetLocalRotation(rest);
        Arm(node, kind);
        if (kind == Bottles::Mixer) game::BottleRotator::WaitForMixerDrainAnim();
        Frames(16);
        driver.Press(kPress);
        Frames(1);
        EXPECT_FALSE(game::BottleRotator::Instance->m_Rotatable);
        EXPECT_EQ(node->LocalRotation(), rest);
        driver.Release(kPress);
        Frames(16);
        EXPECT_EQ(node->Child(0)->ActiveSelf(), kind != Bottles::Mixer);
        if (kind == Bottles::Mixer) {
            EXPECT_EQ(game::TutorialCanvasContoller::Instance->tutorialID, 6);
        }
        driver.Press(kPress);
        Frames(1);
        EXPECT_TRUE(game::BottleRotator::Instance->m_Rotatable);
        EXPECT_LT(engine::Angle(game::BottleRotator::Instance->startRot, node->LocalRotation()),
                  0.01f);
        driver.Release(kPress);
        Frames(1);
    }
}

// The turn follows the pointer's movement in a frame, whatever the frame's length.
TEST_F(BottleRotatorTest, TurnPerFrameDependsOnPointerMovementOnly) {
    engine::Node* bottle = Probe();
    Arm(bottle, Bottles::OneShot);
    for (float seconds : {1.0f / 60, 1.0f / 20, 1.0f / 4}) {
        SCOPED_TRACE(seconds);
        driver.Press(kPress);
        Frames(1, seconds);
        driver.MoveTo({kPress.x, kPress.y - 20});
        Frames(1, seconds);
        EXPECT_NEAR(Tilt(bottle), 22.62f + 20 * kDegreesPerPixel, 0.01f);
        driver.Release(kPress);
        Frames(1, seconds);
    }
}

}  // namespace
}  // namespace pouring_test
