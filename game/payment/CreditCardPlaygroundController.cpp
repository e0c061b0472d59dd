#include "game/payment/CreditCardPlaygroundController.h"

#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/ScreenCanvasController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/payment/CreditCardController.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"

namespace game {

namespace {

// Sends the camera to a station, shows the station and lights its first bottle.
template <class Station>
void GoToStation(const char* cameraClip, Station* station) {
    MainCameraController::animName = cameraClip;
    MainCameraController::ProcessAnimation();
    station->GetNode().SetActive(true);
    station->EnableBottleEffector();
}

}  // namespace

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
}

void CreditCardPlaygroundController::OnPointerUp(const engine::PointerEvent&) {
    m_Moveable = false;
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
                                 engine::Vec3{0, 0, mouseMoveAmountY * kMetresPerPixel});
    previousMousePosY = pointerY;
    if (creditCard->LocalPosition().z >= kSwipeEndZ) {
        FinishPayment();
    }
}

void CreditCardPlaygroundController::FinishPayment() {
    creditCard->GetComponent<CreditCardController>()->ResetTransform();
    TutorialCanvasContoller::Instance->BreakTutorial();
    StartOrderStation();
    ScreenCanvasController::EnableSafeMode();
    GetNode().SetActive(false);
}

// Kinds 1 and 2 share the camera clip; any other kind goes nowhere.
void CreditCardPlaygroundController::StartOrderStation() {
    switch (GameManager::currentCustomer->sipiciesID) {
        case 0:
            GoToStation("OneShotCounterAnim", OneShotDrinkCounter::Instance);
            break;
        case 1:
            GoToStation("TwoShotCounterAnim", TwoShotDrinksCounter::Instance);
            break;
        case 2:
            GoToStation("TwoShotCounterAnim", ThreeShotDrinksCounter::Instance);
            break;
        default:
            break;
    }
}

ENGINE_REGISTER_COMPONENT(CreditCardPlaygroundController)

}  // namespace game
