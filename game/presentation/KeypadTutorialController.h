#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Node;
}

namespace game {

class SwippingMachineController;

// Guides the typing of the price on the card terminal: the hand taps the key to press next,
// following what the player has typed (the price's next digit, the confirm key once it is
// all there, the clear key after a wrong digit). Sits on the terminal's node, so showing the
// terminal starts the guide; it ends when the hint is broken off (the right price confirmed)
// or another hint takes the hand.
class KeypadTutorialController : public engine::Component {
public:
    static constexpr int32_t kTutorialID = 11;

    static void Describe(engine::TypeInfo& t);

    // Authored: the digit keys in digit order, the confirm key and the clear key.
    std::vector<engine::Node*> numberKeys;
    engine::Node* confirmKey = nullptr;
    engine::Node* clearKey = nullptr;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

private:
    bool StillGuiding() const;
    engine::Node* NextKey() const;

    SwippingMachineController* m_terminal = nullptr;
    std::optional<std::string> m_answered;  // the entry the hand last pointed the way from
    bool m_guiding = false;
};

}  // namespace game
