/*
 * Fills three order buttons from the drink catalogue and reacts when the right one is pressed.
 * ProcessDrinkRequest draws a slot for the ordered drink and two different decoys, enables the
 * order's button alone, uncovers the panel and places the tutorial hand; DrinkButton then moves
 * the view on to the payment. The static methods work through Instance, so the component must
 * exist before they are called, and GameManager must already hold the gameplay data and the
 * current customer.
 */
#include "game/core/ScreenCanvasController.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"
#include "platform/math/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace game {

namespace {

// A catalogue index in [0, count) other than the excluded ones; the catalogue holds at
// least three drinks (checked when it loads), so the redraws end.
int DrawOtherThan(int count, int excluded, int alsoExcluded) {
    int drawn = 0;
    do {
        drawn = engine::Random::Shared().Range(0, count);
    } while (drawn == excluded || drawn == alsoExcluded);
    return drawn;
}

}  // namespace

void ScreenCanvasController::Describe(engine::TypeInfo& t) {
    t.Field("drinkButtonArray", &ScreenCanvasController::drinkButtonArray);
    t.Field("drinkNameTextArray", &ScreenCanvasController::drinkNameTextArray);
    t.Field("drinkIconArray", &ScreenCanvasController::drinkIconArray);
    t.Field("safeMode", &ScreenCanvasController::safeMode);
    t.Operation("DrinkButton", &ScreenCanvasController::DrinkButton);
}

void ScreenCanvasController::OnCreate() {
    Instance = this;
    safeMode->SetActive(true);
}

void ScreenCanvasController::OnDestroy() {
    // The check keeps a newer panel registered when an older one is destroyed after it.
    if (Instance == this) Instance = nullptr;
}

void ScreenCanvasController::ShowDrink(size_t slot, int drinkIndex) {
    const Drink& drink = GameManager::gameplayData->AllDrinks[static_cast<size_t>(drinkIndex)];
    drinkIconArray[slot]->sprite = drink.Icon;
    drinkNameTextArray[slot]->text = drink.drinkName;
}

void ScreenCanvasController::ProcessDrinkRequest() {
    const int count = static_cast<int>(GameManager::gameplayData->AllDrinks.size());
    const int ordered = GameManager::currentCustomer->drinkIndexInList;
    const int orderSlot = engine::Random::Shared().Range(0, static_cast<int>(kSlots));
    // The first decoy has only the order to avoid, so the order is passed twice. With 5 drinks,
    // order 2 and first decoy 4, the second decoy comes from 0, 1 and 3.
    const int firstDecoy = DrawOtherThan(count, ordered, ordered);
    const int secondDecoy = DrawOtherThan(count, firstDecoy, ordered);

    // Tells which decoy is next, whatever slot the order took: with the order in slot 1, slot 0
    // shows the first decoy and slot 2 the second.
    bool firstDecoyShown = false;
    for (size_t slot = 0; slot < kSlots; ++slot) {
        const bool isOrder = static_cast<int>(slot) == orderSlot;
        Instance->drinkButtonArray[slot]->SetEnabled(isOrder);
        if (isOrder) {
            Instance->ShowDrink(slot, ordered);
        } else {
            Instance->ShowDrink(slot, firstDecoyShown ? secondDecoy : firstDecoy);
            firstDecoyShown = true;
        }
    }
    Instance->safeMode->SetActive(false);
    TutorialCanvasContoller::Instance->tutorialID = 10;
    TutorialCanvasContoller::Instance->handOffset =
        Instance->SlotOffset(static_cast<size_t>(orderSlot));
    TutorialCanvasContoller::Instance->EnableTutorial();
}

// The hint for the order is authored over the middle slot; the ordered drink's slot is drawn
// at random, so the hand is moved by that slot's distance from the middle one.
engine::Vec2 ScreenCanvasController::SlotOffset(size_t slot) const {
    const auto* middle =
        drinkButtonArray[kSlots / 2]->GetNode().GetComponent<engine::RectTransform>();
    const auto* ordered = drinkButtonArray[slot]->GetNode().GetComponent<engine::RectTransform>();
    // Without both rectangles the offset is zero, which leaves the hand at its authored place, as
    // it also does when the order is in the middle slot.
    if (!middle || !ordered) return {};
    return ordered->AnchoredPosition() - middle->AnchoredPosition();
}

void ScreenCanvasController::EnableSafeMode() {
    Instance->safeMode->SetActive(true);
}

void ScreenCanvasController::DrinkButton() {
    // The animation is chosen through the shared animName, so the name has to be set before
    // ProcessAnimation is called.
    MainCameraController::animName = "PaymentMethodAnim";
    MainCameraController::ProcessAnimation();
    CanvasController::DisableSpeechBubble();
    CanvasController::EnableSwippingMachine();
    TutorialCanvasContoller::Instance->BreakTutorial();
    // For a customer with sipiciesID 2, the three-shot station's child 2, its mixer, is put at a
    // fixed local position.
    if (GameManager::currentCustomer->sipiciesID == 2)
        ThreeShotDrinksCounter::Instance->GetNode().Child(2)->SetLocalPosition({1.268f, 0, 0.1f});
}

}  // namespace game
