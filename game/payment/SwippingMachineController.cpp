/*
 * Collects key presses into a text entry and checks it against the current customer's drink price.
 * The digit keys go through one append helper, and the entry and the display are updated together,
 * so the screen shows what will be compared. Confirming a match plays the card clip and breaks the
 * tutorial; a mismatch empties the entry for another try. Activation reads the price, so the
 * current customer must be set before then.
 */
#include "game/payment/SwippingMachineController.h"

#include "game/core/GameManager.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/ui/RichText.h"

namespace game {

void SwippingMachineController::Describe(engine::TypeInfo& t) {
    t.Field("screenText", &SwippingMachineController::screenText);
    t.Field("priceText", &SwippingMachineController::priceText);
    t.Field("creditCardAnimation", &SwippingMachineController::creditCardAnimation);
    // Each key is registered under a string separate from its member pointer, so renaming a method
    // does not by itself change the registered name.
    t.Operation("Number1Button", &SwippingMachineController::Number1Button);
    t.Operation("Number2Button", &SwippingMachineController::Number2Button);
    t.Operation("Number3Button", &SwippingMachineController::Number3Button);
    t.Operation("Number4Button", &SwippingMachineController::Number4Button);
    t.Operation("Number5Button", &SwippingMachineController::Number5Button);
    t.Operation("Number6Button", &SwippingMachineController::Number6Button);
    t.Operation("Number7Button", &SwippingMachineController::Number7Button);
    t.Operation("Number8Button", &SwippingMachineController::Number8Button);
    t.Operation("Number9Button", &SwippingMachineController::Number9Button);
    t.Operation("Number0Button", &SwippingMachineController::Number0Button);
    t.Operation("NumberSquareButton", &SwippingMachineController::NumberSquareButton);
    t.Operation("NumberStarButton", &SwippingMachineController::NumberStarButton);
}

void SwippingMachineController::OnActivate() {
    // Drops whatever was typed for an earlier order, so the new price is compared with fresh input
    // only.
    ClearNumber();
    priceText->text = "Price: " + std::to_string(GameManager::currentCustomer->drinkPrice) + "$";
}

void SwippingMachineController::AppendDigit(char digit) {
    // The entry stays text, not a number, so leading zeros survive and a long entry cannot
    // overflow.
    currentNumber += digit;
    screenText->text = currentNumber;
}

void SwippingMachineController::ClearNumber() {
    currentNumber.clear();
    screenText->text = currentNumber;
}

void SwippingMachineController::Number1Button() {
    AppendDigit('1');
}
void SwippingMachineController::Number2Button() {
    AppendDigit('2');
}
void SwippingMachineController::Number3Button() {
    AppendDigit('3');
}
void SwippingMachineController::Number4Button() {
    AppendDigit('4');
}
void SwippingMachineController::Number5Button() {
    AppendDigit('5');
}
void SwippingMachineController::Number6Button() {
    AppendDigit('6');
}
void SwippingMachineController::Number7Button() {
    AppendDigit('7');
}
void SwippingMachineController::Number8Button() {
    AppendDigit('8');
}
void SwippingMachineController::Number9Button() {
    AppendDigit('9');
}
void SwippingMachineController::Number0Button() {
    AppendDigit('0');
}

// An empty entry never matches, because a number converted to text has at least one character; it
// takes the clearing branch.
void SwippingMachineController::NumberSquareButton() {
    // Exact text comparison: "012" is not 12, and neither is "123".
    if (currentNumber == std::to_string(GameManager::currentCustomer->drinkPrice)) {
        // A match leaves the entry on the display; a later activation, wrong confirmation or star
        // key clears it.
        creditCardAnimation->Play();
        TutorialCanvasContoller::Instance->BreakTutorial();
    } else {
        ClearNumber();
    }
}

void SwippingMachineController::NumberStarButton() {
    ClearNumber();
}

}  // namespace game
