#include "game/presentation/KeypadTutorialController.h"

#include "game/core/GameManager.h"
#include "game/payment/SwippingMachineController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void KeypadTutorialController::Describe(engine::TypeInfo& t) {
    t.Field("numberKeys", &KeypadTutorialController::numberKeys);
    t.Field("confirmKey", &KeypadTutorialController::confirmKey);
    t.Field("clearKey", &KeypadTutorialController::clearKey);
}

void KeypadTutorialController::OnCreate() {
    m_terminal = GetNode().GetComponent<SwippingMachineController>();
}

// The first hint waits for this frame's step: the order panel's button that shows the
// terminal breaks off its own hint after showing it.
void KeypadTutorialController::OnActivate() {
    m_answered.reset();
    m_guiding = true;
}

void KeypadTutorialController::OnFrame() {
    if (!m_guiding || !m_terminal || !TutorialCanvasContoller::Instance) return;
    if (!StillGuiding()) {
        m_guiding = false;
        return;
    }
    if (m_answered == m_terminal->currentNumber) return;
    m_answered = m_terminal->currentNumber;
    // A new hint for each key, so from day 3 on it waits its 5 s again.
    TutorialCanvasContoller::Instance->BreakTutorial();
    if (engine::Node* key = NextKey())
        TutorialCanvasContoller::Instance->EnableTutorialOn(kTutorialID, key);
}

// Until the first hint it has not begun; after, the hint must still be its own and running.
bool KeypadTutorialController::StillGuiding() const {
    if (!m_answered) return true;
    const TutorialCanvasContoller& tutorial = *TutorialCanvasContoller::Instance;
    return tutorial.Enabled() && tutorial.tutorialID == kTutorialID;
}

// A wrong entry is mended by the clear key; without one, confirming it clears it too.
engine::Node* KeypadTutorialController::NextKey() const {
    const std::string price = std::to_string(GameManager::currentCustomer->drinkPrice);
    const std::string& typed = m_terminal->currentNumber;
    if (typed == price) return confirmKey;
    if (!price.starts_with(typed)) return clearKey ? clearKey : confirmKey;
    const int digit = price[typed.size()] - '0';
    if (digit < 0 || static_cast<size_t>(digit) >= numberKeys.size()) return nullptr;
    return numberKeys[static_cast<size_t>(digit)];
}

}  // namespace game
