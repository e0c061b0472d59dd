#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class ClipPlayer;
class RichText;
class Text;
}  // namespace engine

namespace game {

// The card terminal's keypad: the player types the order's price and confirms it; the right
// price plays the card's clip, a wrong one clears the display.
class SwippingMachineController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::RichText* screenText = nullptr;
    engine::Text* priceText = nullptr;
    engine::ClipPlayer* creditCardAnimation = nullptr;
    // The digits typed so far.
    std::string currentNumber;

    void Number1Button();
    void Number2Button();
    void Number3Button();
    void Number4Button();
    void Number5Button();
    void Number6Button();
    void Number7Button();
    void Number8Button();
    void Number9Button();
    void Number0Button();
    // Confirm (#): the right price plays the card clip, anything else clears the entry.
    void NumberSquareButton();
    // Clear (*).
    void NumberStarButton();

    void OnActivate() override;

private:
    void AppendDigit(char digit);
    void ClearNumber();
};

}  // namespace game
