#pragma once

#include "platform/core/Component.h"

namespace game {

// The credit card: its clip lets the player swipe it, and the finished swipe takes it back.
class CreditCardController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Clip event at the end of the card clip: shows the card swipe area.
    void AllowPlayerInteract();
    // Plays "CreditCardResetAnim" on the card's clip player.
    void ResetTransform();
};

}  // namespace game
