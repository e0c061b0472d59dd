/*
 * Starts the serving from the play button: GameManager sends the first customer, then the button
 * and its parent are hidden, which needs CanvasController::Instance to be set.
 */
#include "game/core/ButtonManager.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void ButtonManager::Describe(engine::TypeInfo& t) {
    t.Operation("PlayButton", &ButtonManager::PlayButton);
}

void ButtonManager::PlayButton() {
    GameManager::SendFirstCustomer();
    engine::Node* playButton = CanvasController::Instance->playButton;
    playButton->SetActive(false);
    playButton->Parent()->SetActive(false);
}

}  // namespace game
