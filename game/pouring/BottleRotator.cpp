/*
 * Turns vertical pointer movement into a tilt and starts the pour at a set angle. The static
 * bottle and its kind come first, then SetBottleFunc picks the rotate function and the start
 * rotation. A press puts the node in that rotation and lets OnFrame run the function, which reads
 * the pointer, turns the node and, past the threshold, calls a flow starter. The starter snaps the
 * node to its pouring pose, calls the station and deactivates this control's node.
 */
#include "game/pouring/BottleRotator.h"

#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"

namespace game {

namespace {

// The bottles and the tonic rest tilted 20 degrees; the mixer 20 degrees the other way.
constexpr float kStartTilt = 20.0f;
constexpr float kMixerStartTilt = 340.0f;
// Pour angles count from startRot, not from upright. A two-shot bottle starting at 20 pours at
// about 107, the tonic at 20 + 88 = 108, and the mixer, turning downwards from 340, at about 253.
// The starters then snap to a pose 90 degrees from those starts, such as 110 or 250, which hides
// where exactly the drag crossed the threshold.
constexpr float kPourAngle = 87.0f;
constexpr float kTonicPourAngle = 88.0f;
constexpr int32_t kMixerTutorialID = 6;

engine::Vec3 BottleEuler() {
    return engine::EulerAngles(BottleRotator::bottle->LocalRotation());
}

// The angle has no sign, so it can't tell a tilt forward from one back; the Euler guards in the
// rotate functions limit the direction.
bool PastStart(const engine::Quat& startRot, float threshold) {
    return engine::Angle(startRot, BottleRotator::bottle->LocalRotation()) >= threshold;
}

}  // namespace

void BottleRotator::Describe(engine::TypeInfo& t) {
    t.Field("rotateSpeed", &BottleRotator::rotateSpeed);
}

void BottleRotator::ResetRunState() {
    Instance = nullptr;
    bottle = nullptr;
    Bottle = Bottles::OneShot;
}

void BottleRotator::OnCreate() {
    Instance = this;
    m_Rotatable = false;
    InputAction.Clear();
    InputAction.Add(GetEngine().DevMode() ? &BottleRotator::GetInputPC
                                          : &BottleRotator::GetInputMobile);
}

// Active at scene start only so that the creation step runs; a station activates it.
void BottleRotator::OnFirstFrame() {
    Bottle = Bottles::OneShot;
    GetNode().SetActive(false);
}

void BottleRotator::OnDestroy() {
    // If another instance has already registered itself, its statics must survive the end of this
    // one.
    if (Instance != this) return;
    Instance = nullptr;
    bottle = nullptr;  // a node of the same scene
}

void BottleRotator::OnFrame() {
    if (m_Rotatable) UpdateAction.Run(*this);
}

void BottleRotator::SetBottleFunc() {
    // Without the clear, the previous bottle's rotate function would stay in the list and turn the
    // new node as well.
    UpdateAction.Clear();
    switch (Bottle) {
        case Bottles::Mixer:
            UpdateAction.Add(&BottleRotator::MixerBottleRotateFunc);
            startRot = engine::Quat::Euler(0, 0, kMixerStartTilt);
            break;
        case Bottles::Tonic:
            UpdateAction.Add(&BottleRotator::TonicBottleRotateFunc);
            startRot = engine::Quat::Euler(0, 0, kStartTilt);
            // The tonic can't be tilted for its first second. The sequence has to run on while the
            // component is disabled, since it is what enables it again.
            Instance->SetEnabled(false);
            StartSequence(WaitForTonicBottle());
            break;
        case Bottles::OneShot:
            UpdateAction.Add(&BottleRotator::NormalBottleRotateFunc);
            // Stands for a turn about x of 2 * atan(0.2), roughly 22.6 degrees, a little above the
            // kStartTilt guard.
            startRot = engine::Quat{0.2f, 0, 0, 1};
            break;
        case Bottles::TwoShot:
            UpdateAction.Add(&BottleRotator::TwoShotBottleRotateFunc);
            startRot = engine::Quat::Euler(kStartTilt, 90, 0);
            break;
        case Bottles::ThreeShot:
            UpdateAction.Add(&BottleRotator::ThreeShotBottleRotateFunc);
            startRot = engine::Quat::Euler(kStartTilt, 90, 0);
            break;
    }
}

engine::Sequence BottleRotator::WaitForTonicBottle() {
    co_await engine::WaitSeconds(1);
    Instance->SetEnabled(true);
}

void BottleRotator::WaitForMixerDrainAnim() {
    Instance->SetEnabled(false);
    Instance->StartSequence(Instance->MixerDrainDelay());
}

engine::Sequence BottleRotator::MixerDrainDelay() {
    co_await engine::WaitSeconds(1);
    Instance->SetEnabled(true);
    // The static is read after the wait, so it must still point to the mixer for the second that
    // the drain takes.
    bottle->Child(0)->SetActive(false);
    TutorialCanvasContoller::Instance->tutorialID = kMixerTutorialID;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

// ---- pointer ----

void BottleRotator::OnPointerDown(const engine::PointerEvent& event) {
    mouseMoveAmountY = 0;
    // Measuring from the press keeps the first frame from seeing the distance to the last drag's
    // end as one big movement.
    previousMousePosY = event.position.y;
    m_Rotatable = true;
    bottle->SetLocalRotation(startRot);
}

// An unfinished tilt springs back, wherever the finger lifts.
void BottleRotator::OnPointerUp(const engine::PointerEvent&) {
    m_Rotatable = false;
    bottle->SetLocalRotation(startRot);
}

// The tilt stops where it is; the release to come springs it back.
void BottleRotator::OnPointerLeave(const engine::PointerEvent&) {
    m_Rotatable = false;
}

void BottleRotator::GetInputPC() {
    const float y = engine::Input::Of(GetEngine()).MousePosition().y;
    mouseMoveAmountY = y - previousMousePosY;
    previousMousePosY = y;
}

// Without a touch the reader sees the last touch position, so a lifted finger moves nothing.
void BottleRotator::GetInputMobile() {
    const float y = engine::Input::Of(GetEngine()).GetTouch(0).position.y;
    mouseMoveAmountY = y - previousMousePosY;
    previousMousePosY = y;
}

// Running the reader also moves previousMousePosY on, so a second call in the same frame would
// find no movement. The movement is already per frame, and the fixed step time is only a constant
// factor: with a step of 0.02 and rotateSpeed 50, a pointer falling 10 pixels gives -10, at any
// frame rate.
float BottleRotator::ReadTurn() {
    InputAction.Run(*this);
    return mouseMoveAmountY * (GetEngine().Clock().FixedStepTime() * rotateSpeed);
}

// ---- rotate functions: a failed guard freezes the control until the next press ----

void BottleRotator::NormalBottleRotateFunc() {
    if (!(BottleEuler().x >= kStartTilt)) return;
    // The sign is flipped so that dragging down, a negative turn, raises the angle from its start
    // towards the pour.
    bottle->RotateLocal({-ReadTurn(), 0, 0});
    if (PastStart(startRot, kPourAngle)) StartLiquidFlow();
}

void BottleRotator::TwoShotBottleRotateFunc() {
    if (!(BottleEuler().x >= kStartTilt)) return;
    bottle->RotateLocal({-ReadTurn(), 0, 0});
    if (PastStart(startRot, kPourAngle)) StartTwoShotLiquidFlow();
}

void BottleRotator::ThreeShotBottleRotateFunc() {
    if (!(BottleEuler().x >= kStartTilt)) return;
    bottle->RotateLocal({-ReadTurn(), 0, 0});
    if (PastStart(startRot, kPourAngle)) StartThreeShotLiquidFlow();
}

void BottleRotator::TonicBottleRotateFunc() {
    if (!(BottleEuler().z >= kStartTilt)) return;
    bottle->RotateLocal({0, 0, -ReadTurn()});
    if (PastStart(startRot, kTonicPourAngle)) StartTonicLiquidFlow();
}

void BottleRotator::MixerBottleRotateFunc() {
    if (!(BottleEuler().z <= kMixerStartTilt)) return;
    // The mixer leans the other way, so the turn keeps its sign: dragging down lowers z from 340,
    // and the guard is an upper bound.
    bottle->RotateLocal({0, 0, ReadTurn()});
    if (PastStart(startRot, kPourAngle)) StartLiquidFlow();
}

// ---- flow starters ----

void BottleRotator::StartLiquidFlow() {
    // Shared by two kinds, so the kind decides which pose and which station to use.
    if (Bottle == Bottles::Mixer) {
        bottle->SetLocalRotation(engine::Quat::Euler(0, 0, 250));
        ThreeShotDrinksCounter::Instance->EnableMixerLiquidFlow();
    } else if (Bottle == Bottles::OneShot) {
        bottle->SetLocalRotation(engine::Quat::Euler(110, 0, 0));
        OneShotDrinkCounter::Instance->EnableBottleLiquidFlow();
    }
    EndTilt();
}

void BottleRotator::StartTwoShotLiquidFlow() {
    // With the turns applied in the order z, x, y, this is the same pose as (110, 90, 0): the
    // start rotation tilted 90 degrees further.
    bottle->SetLocalRotation(engine::Quat::Euler(70, 270, 180));
    TwoShotDrinksCounter::Instance->EnableBottleLiquidFlow();
    EndTilt();
}

void BottleRotator::StartThreeShotLiquidFlow() {
    bottle->SetLocalRotation(engine::Quat::Euler(70, 270, 180));
    ThreeShotDrinksCounter::Instance->EnableBottleLiquidFlow();
    EndTilt();
}

void BottleRotator::StartTonicLiquidFlow() {
    bottle->SetLocalRotation(engine::Quat::Euler(0, 0, 110));
    ThreeShotDrinksCounter::Instance->EnableTonicBottleLiquidFlow();
    EndTilt();
}

// Runs last in each starter, because it deactivates the node. Clearing m_Rotatable makes the next
// activation wait for a new press.
void BottleRotator::EndTilt() {
    m_Rotatable = false;
    TutorialCanvasContoller::Instance->BreakTutorial();
    GetNode().SetActive(false);
}

}  // namespace game
