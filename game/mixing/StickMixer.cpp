/*
 * Turns a drag on the stirring control into movement of the stick and into seconds of stirring. A
 * press sets m_Moveable and fixes the starting point; the frames after it read the pointer, take
 * the difference from the last position as force and move the stick by it. MoveStick adds the time
 * to mixedAmount, and the frame that finds the total above the limit closes the step and opens the
 * ice.
 */
#include "game/mixing/StickMixer.h"

#include <cmath>

#include "game/core/CanvasController.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"

namespace game {

namespace {

constexpr int32_t kIceTutorialID = 8;

}  // namespace

void StickMixer::Describe(engine::TypeInfo& t) {
    t.Field("stick", &StickMixer::stick);
    t.Field("moveSpeedX", &StickMixer::moveSpeedX);
    t.Field("moveSpeedY", &StickMixer::moveSpeedY);
    t.Field("MinXPos", &StickMixer::MinXPos);
    t.Field("MinZPos", &StickMixer::MinZPos);
}

void StickMixer::OnCreate() {
    InputAction.Clear();
    InputAction.Add(GetEngine().DevMode() ? &StickMixer::GetInputPC : &StickMixer::GetInputMobile);
}

void StickMixer::OnFirstFrame() {
    m_Moveable = false;
}

// The stick stands in the glass, upright as authored, for the whole stirring.
void StickMixer::OnActivate() {
    stick->SetActive(true);
    stick->SetParent(TwoShotDrinksCounter::Instance->Glass(), true);
    stick->SetLocalPosition({0, 0.15f, 0});
    // Left over from the last drink, this would still be above the limit and the first frame would
    // finish the stirring at once.
    mixedAmount = 0;
}

void StickMixer::OnPointerDown(const engine::PointerEvent& event) {
    if (m_Moveable) return;
    m_pointerId = event.pointerId;
    // Without this the first force would span the whole way from where the last drag ended.
    previousMousePos = {event.position.x, event.position.y, 0};
    m_Moveable = true;
}

void StickMixer::OnPointerUp(const engine::PointerEvent& event) {
    if (event.pointerId == m_pointerId) m_Moveable = false;
}

void StickMixer::OnFrame() {
    if (mixedAmount > kStirSeconds) {
        FinishStirring();
        return;
    }
    if (!m_Moveable) return;
    InputAction.Run(*this);
    MoveStick();
}

void StickMixer::GetInputPC() {
    ReadMove(engine::Input::Of(GetEngine()).MousePosition());
}

void StickMixer::GetInputMobile() {
    ReadMove(engine::Input::Of(GetEngine()).GetTouch(0).position);
}

void StickMixer::ReadMove(engine::Vec2 position) {
    const engine::Vec3 at{position.x, position.y, 0};
    force = at - previousMousePos;
    previousMousePos = at;
}

// Each move towards a bound is taken while the stick has not passed it, whole, and counts
// the frame as stirring; so a diagonal drag counts twice.
void StickMixer::MoveStick() {
    const float dt = GetEngine().Clock().FrameTime();
    // Compared with the new total below to find a half second crossed: 0.48 to 0.52 goes from 0 to
    // 1 and sounds. The first move, 0 to 0.02, crosses none and needs its own test.
    const float before = mixedAmount;
    auto move = [&](bool allowed, engine::Vec3 step) {
        if (!allowed) return;
        stick->SetLocalPosition(stick->LocalPosition() + step);
        mixedAmount += dt;
    };
    // With MinXPos -0.33 a stick at 0.32 may still take a step of 0.05 to 0.37; from there only
    // moves to the left are accepted along x.
    move(force.x > 0 && stick->LocalPosition().x <= -MinXPos, {force.x * moveSpeedX, 0, 0});
    move(force.y > 0 && stick->LocalPosition().z <= -MinZPos, {0, 0, force.y * moveSpeedY});
    move(force.x < 0 && stick->LocalPosition().x > MinXPos, {force.x * moveSpeedX, 0, 0});
    move(force.y < 0 && stick->LocalPosition().z > MinZPos, {0, 0, force.y * moveSpeedY});
    // The stick sounds as stirring starts and each half second of it after.
    if (mixedAmount > 0 && (before == 0 || std::floor(mixedAmount / kStirSoundSeconds) >
                                               std::floor(before / kStirSoundSeconds)))
        engine::Audio::Of(GetEngine()).Play("Stir");
}

void StickMixer::FinishStirring() {
    CanvasController::Instance->EnableIceCubeRaycaster();
    // The escaped letter is the dotless i, so the same name typed with a plain i is a different
    // string.
    MainCameraController::animName = "TwoShot\u0131ceAnim";
    MainCameraController::ProcessAnimation();
    // Back under the station, the stick no longer moves with the glass; OnActivate puts it in
    // again for the next drink.
    stick->SetParent(&TwoShotDrinksCounter::Instance->GetNode(), true);
    stick->SetActive(false);
    CanvasController::Instance->DisableStickMixer();
    TutorialCanvasContoller::Instance->BreakTutorial();
    TutorialCanvasContoller::Instance->tutorialID = kIceTutorialID;
}

}  // namespace game
