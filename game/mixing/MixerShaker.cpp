/*
 * Runs the shaking of the mixer from activation to the hand-over for pouring. Activation records
 * the way back and starts a wait, after which m_MoveAble lets OnFrame move the mixer with the
 * pointer and add up its vertical travel. Enough travel swaps m_MoveAble for m_GoBack, and the
 * glide home ends in the hand-over, which also switches this component and its node off. During
 * the wait neither flag is set and a frame does nothing.
 */
#include "game/mixing/MixerShaker.h"

#include <cmath>

#include "game/core/MainCameraController.h"
#include "game/mixing/MixerDrainer.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/pouring/BottleRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

namespace {

constexpr float kShakeDistance = 6.0f;
constexpr float kStartHeight = 1.5f;
constexpr float kHomeDistance = 0.05f;
// The ice rattles where the shake turns, once it has travelled this far since the last
// rattle (so a finger's tremor does not rattle every frame).
constexpr float kRattleDistance = 0.3f;
constexpr float kStartDelaySeconds = 1.0f;
constexpr int32_t kShakeTutorialID = 5;

void PlayCameraClip(const char* name) {
    MainCameraController::animName = name;
    MainCameraController::ProcessAnimation();
}

}  // namespace

void MixerShaker::Describe(engine::TypeInfo& t) {
    t.Field("camDepth", &MixerShaker::camDepth);
    t.Field("go_Back_Speed", &MixerShaker::go_Back_Speed);
    t.Field("mainCam", &MixerShaker::mainCam);
}

void MixerShaker::OnCreate() {
    drainer = GetNode().GetComponent<MixerDrainer>();
    InputAction.Clear();
    InputAction.Add(GetEngine().DevMode() ? &MixerShaker::GetInputPC
                                          : &MixerShaker::GetInputMobile);
}

void MixerShaker::OnFirstFrame() {
    mixer = ThreeShotDrinksCounter::Instance->Mixer();
    drainer->SetEnabled(true);
}

// Each shake starts from where the mixer stands; the pointer takes it after a second.
void MixerShaker::OnActivate() {
    // mixer is set on the first frame; an activation before that leaves the state as it was and
    // starts neither the clip nor the wait.
    if (!mixer) return;
    const engine::Vec3 at = mixer->WorldPosition();
    // Travel is measured from here, so the jump to the pointer on the first moving frame counts as
    // shaking too.
    previousPosY = at.y;
    startpos = {at.x, kStartHeight, at.z};
    m_MoveAble = false;
    m_GoBack = false;
    shakeAmount = 0;
    m_lastRise = 0;
    m_sinceRattle = 0;
    PlayCameraClip("ThreeShotShakeAnim");
    StartSequence(StartTimeDelay());
}

engine::Sequence MixerShaker::StartTimeDelay() {
    co_await engine::WaitSeconds(kStartDelaySeconds);
    m_MoveAble = true;
    TutorialCanvasContoller::Instance->tutorialID = kShakeTutorialID;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

void MixerShaker::OnFrame() {
    // Shake comes first, so the frame that completes the distance already takes the first step of
    // the glide.
    if (m_MoveAble) Shake();
    if (m_GoBack) GoBack();
}

void MixerShaker::Shake() {
    InputAction.Run(*this);
    const float y = mixer->WorldPosition().y;
    const float rise = y - previousPosY;
    // Up and down both add, sideways moves do not: 2.5 up, 2.5 down and 1.1 up make 6.1, which
    // passes the limit of 6.
    shakeAmount += std::abs(rise);
    previousPosY = y;
    Rattle(rise);
    if (shakeAmount > kShakeDistance) {
        m_MoveAble = false;
        m_GoBack = true;
    }
}

void MixerShaker::Rattle(float rise) {
    m_sinceRattle += std::abs(rise);
    // A negative product means the direction has turned. Moves of +0.2, +0.2 and -0.1 give -0.02
    // with 0.5 travelled, so the ice rattles; a turn that comes too early stays silent and keeps
    // its distance for the next one.
    if (rise * m_lastRise < 0 && m_sinceRattle > kRattleDistance) {
        engine::Audio::Of(GetEngine()).Play("Shaker");
        m_sinceRattle = 0;
    }
    // A still frame keeps the last direction, so a pause at the top does not hide the turn that
    // follows.
    if (rise != 0) m_lastRise = rise;
}

// Each frame covers the same fraction of the remaining way, so the glide slows as it closes.
void MixerShaker::GoBack() {
    const engine::Vec3 at = mixer->WorldPosition();
    if (engine::Length(startpos - at) > kHomeDistance) {
        const float dt = GetEngine().Clock().FrameTime();
        mixer->SetWorldPosition(at + (startpos - at) * (dt * go_Back_Speed));
        return;
    }
    m_GoBack = false;
    HandOverToTilt();
}

void MixerShaker::HandOverToTilt() {
    PlayCameraClip("ThreeShotDrainAnim");
    mixer->GetComponent<engine::ClipPlayer>()->Play("MixerDrainAnim");
    BottleRotator::bottle = mixer;
    BottleRotator::Bottle = BottleRotator::Bottles::Mixer;
    BottleRotator::Instance->GetNode().SetActive(true);
    BottleRotator::Instance->SetBottleFunc();
    BottleRotator::WaitForMixerDrainAnim();
    // The node is shared with MixerDrainer and shown again for the drain; with this component
    // disabled, the shake does not run again then.
    SetEnabled(false);
    GetNode().SetActive(false);
    TutorialCanvasContoller::Instance->BreakTutorial();
}

void MixerShaker::GetInputPC() {
    FollowPointer(engine::Input::Of(GetEngine()).MousePosition());
}

// A frame without a finger on the screen leaves the mixer where it is.
void MixerShaker::GetInputMobile() {
    const engine::Input& input = engine::Input::Of(GetEngine());
    if (input.TouchCount() > 0) FollowPointer(input.GetTouch(0).position);
}

void MixerShaker::FollowPointer(engine::Vec2 screenPoint) {
    mixer->SetWorldPosition(mainCam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camDepth}));
}

}  // namespace game
