#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Node;
class Text;
class RichText;
}  // namespace engine

namespace game {

// The switchboard of the main canvas: shows and hides its parts and publishes the canvas
// nodes other components use. Canvas children by index: 0 price text (child 1 the card
// swipe area), 3 ice picking, 4 stick mixer, 6 lemon rating text, 7 shaker control,
// 8 overlay (child 8 the day-end panel), 9 bottle picking.
class CanvasController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline CanvasController* Instance = nullptr;
    // Set on the canvas's first frame.
    static inline engine::RichText* lemonShotText = nullptr;
    static inline engine::Node* mixerShaker = nullptr;
    static inline engine::Node* endDayObject = nullptr;
    static inline engine::Node* bottleRaycaster = nullptr;
    // Name of the bottle the player has to pick; written by the stations.
    static inline std::string targetBottleName;

    // Authored.
    engine::Text* speechBubbleDrinkText = nullptr;
    engine::Text* speechBubbleOtherText = nullptr;
    engine::Node* playButton = nullptr;
    engine::Node* swippingMachineCanvas = nullptr;
    engine::Node* congratzText = nullptr;
    engine::Node* drinkUnlockUI = nullptr;
    engine::Node* drinkUnlockUiBG = nullptr;

    static void EnableSwippingMachine();
    static void DisableSwippingMachine();
    static void EnablePriceText();
    static void DisblePriceText();
    static void EnableSpeechBubble();
    static void DisableSpeechBubble();

    void EnableCreditCardPlayground();
    void EnableIceCubeRaycaster();
    void DisableIceCubeRaycaster();
    void EnableStickMixer();
    void DisableStickMixer();
    void EnableDrinkUnlockUI();
    void DrinkUnlockUiSkipButton();

    static void ResetRunState();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    engine::Node* CanvasChild(size_t index) const;
};

}  // namespace game
