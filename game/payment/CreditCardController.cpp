/*
 * Gives the credit card two operations that can be called by name: one opens the swipe area, the
 * other plays the clip that takes the card back.
 */
#include "game/payment/CreditCardController.h"

#include "game/core/CanvasController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void CreditCardController::Describe(engine::TypeInfo& t) {
    t.Operation("AllowPlayerInteract", &CreditCardController::AllowPlayerInteract);
    t.Operation("ResetTransform", &CreditCardController::ResetTransform);
}

void CreditCardController::AllowPlayerInteract() {
    CanvasController::Instance->EnableCreditCardPlayground();
}

// Called by CreditCardPlaygroundController::FinishPayment once the drag has reached the end of the
// swipe.
void CreditCardController::ResetTransform() {
    GetNode().GetComponent<engine::ClipPlayer>()->Play("CreditCardResetAnim");
}

}  // namespace game
