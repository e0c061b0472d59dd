/*
 * Switches the parts of the main canvas on and off for the rest of the game, through static calls
 * and through the published Instance. OnCreate publishes the instance, OnFirstFrame looks up the
 * nodes that other classes reach through static pointers, and OnDestroy clears both. Most parts
 * are found by child index, so reordering the canvas's children in the authored scene changes what
 * these methods switch. The static calls use Instance without a check and need a live canvas.
 */
#include "game/core/CanvasController.h"

#include "game/core/DrinkStation.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"
#include "platform/ui/RichText.h"

namespace game {

namespace {

// The ice detector (child 2) of the glass set out at the order's station; nullptr for another
// kind or when no glass is set out.
engine::Node* OrderIceDetector() {
    const DrinkStation* station = DrinkStation::ForOrder();
    engine::Node* glass = station ? station->Glass() : nullptr;
    return glass ? glass->Child(2) : nullptr;
}

// Accepts nullptr, so ice picking can be switched even when the order's station has no glass set
// out.
void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

void CanvasController::Describe(engine::TypeInfo& t) {
    t.Field("speechBubbleDrinkText", &CanvasController::speechBubbleDrinkText);
    t.Field("speechBubbleOtherText", &CanvasController::speechBubbleOtherText);
    t.Field("playButton", &CanvasController::playButton);
    t.Field("swippingMachineCanvas", &CanvasController::swippingMachineCanvas);
    t.Field("congratzText", &CanvasController::congratzText);
    t.Field("drinkUnlockUI", &CanvasController::drinkUnlockUI);
    t.Field("drinkUnlockUiBG", &CanvasController::drinkUnlockUiBG);
    t.Operation("DrinkUnlockUiSkipButton", &CanvasController::DrinkUnlockUiSkipButton);
}

void CanvasController::OnCreate() {
    Instance = this;
}

// Until this has run, Instance is already set but the static node pointers are still null.
void CanvasController::OnFirstFrame() {
    engine::Node* lemon = CanvasChild(6);
    lemonShotText = lemon ? lemon->GetComponent<engine::RichText>() : nullptr;
    mixerShaker = CanvasChild(7);
    engine::Node* overlay = CanvasChild(8);
    endDayObject = overlay ? overlay->Child(8) : nullptr;
    bottleRaycaster = CanvasChild(9);
}

void CanvasController::OnDestroy() {
    // A canvas that is no longer the Instance must not wipe the pointers of the one that replaced
    // it.
    if (Instance == this) ResetRunState();
}

void CanvasController::ResetRunState() {
    Instance = nullptr;
    lemonShotText = nullptr;
    mixerShaker = nullptr;
    endDayObject = nullptr;
    bottleRaycaster = nullptr;
    targetBottleName.clear();
}

engine::Node* CanvasController::CanvasChild(size_t index) const {
    return GetNode().Child(index);
}

void CanvasController::EnableSwippingMachine() {
    Instance->swippingMachineCanvas->SetActive(true);
}

void CanvasController::DisableSwippingMachine() {
    Instance->swippingMachineCanvas->SetActive(false);
}

void CanvasController::EnablePriceText() {
    Instance->CanvasChild(0)->SetActive(true);
}

void CanvasController::DisblePriceText() {
    Instance->CanvasChild(0)->SetActive(false);
}

void CanvasController::EnableSpeechBubble() {
    // The bubble is the parent of the drink text. The name comes from currentCustomer, so the
    // order has to be written there before this call.
    Instance->speechBubbleDrinkText->GetNode().Parent()->SetActive(true);
    Instance->speechBubbleDrinkText->text = GameManager::currentCustomer->drinkName;
    Instance->speechBubbleOtherText->text = "I WANT";
}

void CanvasController::DisableSpeechBubble() {
    Instance->speechBubbleDrinkText->GetNode().Parent()->SetActive(false);
}

void CanvasController::EnableCreditCardPlayground() {
    // Activates the swipe area alone; its parent, child 0, is switched by EnablePriceText.
    CanvasChild(0)->Child(1)->SetActive(true);
}

void CanvasController::EnableIceCubeRaycaster() {
    CanvasChild(3)->SetActive(true);
    SetActive(OrderIceDetector(), true);
}

void CanvasController::DisableIceCubeRaycaster() {
    CanvasChild(3)->SetActive(false);
    TutorialCanvasContoller::Instance->BreakTutorial();
    // The detector is looked up again through the current order, so this has to run while that
    // order and its glass are still in place; otherwise the detector switched on earlier stays on.
    SetActive(OrderIceDetector(), false);
}

void CanvasController::EnableStickMixer() {
    CanvasChild(4)->SetActive(true);
}

void CanvasController::DisableStickMixer() {
    CanvasChild(4)->SetActive(false);
}

void CanvasController::EnableDrinkUnlockUI() {
    drinkUnlockUI->SetActive(true);
    drinkUnlockUiBG->SetActive(true);
}

void CanvasController::DrinkUnlockUiSkipButton() {
    VisualEffectManager::Instance->DisableBgEffectAnim();
    drinkUnlockUI->SetActive(false);
    drinkUnlockUiBG->SetActive(false);
    // The clip name is set first, because ProcessAnimation takes no argument.
    MainCameraController::animName = "BackFromDrink";
    MainCameraController::ProcessAnimation();
}

}  // namespace game
