#include "game/payment/CreditCardPlaygroundController.h"

#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/ScreenCanvasController.h"
#include "game/payment/CreditCardController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace game {

void CreditCardPlaygroundController::Describe(engine::TypeInfo& t) {
    t.Field("creditCard", &CreditCardPlaygroundController::creditCard);
}

void CreditCardPlaygroundController::OnCreate() {
    InputUpdateAction = GetEngine().DevMode() ? &CreditCardPlaygroundController::PcUpdateFunc
                                              : &CreditCardPlaygroundController::MobileUpdateFunc;
}

void CreditCardPlaygroundController::OnActivate() {
    m_Moveable = false;
    startpos = creditCard->LocalPosition();
    startRot = engine::EulerAngles(creditCard->LocalRotation());
    TutorialCanvasContoller::Instance->tutorialID = 0;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

void CreditCardPlaygroundController::OnFrame() {
    if (m_Moveable) {
        (this->*InputUpdateAction)();
    }
}

void CreditCardPlaygroundController::OnPointerDown(const engine::PointerEvent& event) {
    mouseMoveAmountY = 0;
    previousMousePosY = event.position.y;
    m_Moveable = true;
    m_swipeHeard = false;
}

// Lifted over the area the card goes back; lifted after leaving it, the card stays where the
// drag left it and the next press carries on from there.
void CreditCardPlaygroundController::OnPointerUp(const engine::PointerEvent& event) {
    m_Moveable = false;
    if (!event.over) return;
    creditCard->SetLocalPosition(startpos);
    creditCard->SetLocalRotation(engine::Quat::Euler(startRot));
}

void CreditCardPlaygroundController::OnPointerLeave(const engine::PointerEvent&) {
    m_Moveable = false;
}

void CreditCardPlaygroundController::PcUpdateFunc() {
    DragCard(engine::Input::Of(GetEngine()).MousePosition().y);
}

void CreditCardPlaygroundController::MobileUpdateFunc() {
    DragCard(engine::Input::Of(GetEngine()).GetTouch(0).position.y);
}

// Per frame, not scaled by the frame time: the card follows the pointer's movement.
void CreditCardPlaygroundController::DragCard(float pointerY) {
    mouseMoveAmountY = pointerY - previousMousePosY;
    creditCard->SetWorldPosition(creditCard->WorldPosition() +
                                 engine::Vec3{0, 0, mouseMoveAmountY * MetresPerPixel()});
    previousMousePosY = pointerY;
    // The swipe sounds once a press, when the card first moves forward.
    if (mouseMoveAmountY > 0 && !m_swipeHeard) {
        m_swipeHeard = true;
        engine::Audio::Of(GetEngine()).Play("CardSwipe");
    }
    if (creditCard->LocalPosition().z >= kSwipeEndZ) {
        FinishPayment();
    }
}

// The card's forward move that lifts its picture by one pixel, so the card stays under the
// finger on every screen size and pixel ratio (a fixed amount per pixel leaves a small
// screen's stroke short of the end of the swipe).
float CreditCardPlaygroundController::MetresPerPixel() const {
    constexpr float kProbe = 0.01f;
    const engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (!camera) return kMetresPerPixel;
    const engine::Vec3 at = creditCard->WorldPosition();
    const engine::Vec3 from = camera->WorldToScreenPoint(at);
    const engine::Vec3 to = camera->WorldToScreenPoint(at + engine::Vec3{0, 0, kProbe});
    const float rise = to.y - from.y;
    return from.z > 0 && to.z > 0 && rise > 0 ? kProbe / rise : kMetresPerPixel;
}

void CreditCardPlaygroundController::FinishPayment() {
    engine::Audio::Of(GetEngine()).Play("CardApproved");
    creditCard->GetComponent<CreditCardController>()->ResetTransform();
    TutorialCanvasContoller::Instance->BreakTutorial();
    StartOrderStation();
    ScreenCanvasController::EnableSafeMode();
    GetNode().SetActive(false);
}

// Sends the camera to the order's station, shows it and lights its first bottle; an order
// of no known kind goes nowhere.
void CreditCardPlaygroundController::StartOrderStation() {
    DrinkStation* station = DrinkStation::ForOrder();
    if (!station) return;
    MainCameraController::animName = station->counterAnimName;
    MainCameraController::ProcessAnimation();
    station->GetNode().SetActive(true);
    station->EnableBottleEffector();
}

}  // namespace game
