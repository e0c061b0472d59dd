#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Node;
class Button;
class RichText;
class Image;
}  // namespace engine

namespace game {

// The order panel: offers the ordered drink among two decoys in random slots; only the
// ordered drink's button responds, and it sends the view to the card terminal.
class ScreenCanvasController : public engine::Component {
public:
    static constexpr size_t kSlots = 3;

    static void Describe(engine::TypeInfo& t);

    static inline ScreenCanvasController* Instance = nullptr;

    // Authored, one per slot (0 to 2).
    std::vector<engine::Button*> drinkButtonArray;
    std::vector<engine::RichText*> drinkNameTextArray;
    std::vector<engine::Image*> drinkIconArray;
    // Covers the panel except from its filling to the end of the payment.
    engine::Node* safeMode = nullptr;

    // Fills the panel for GameManager::currentCustomer.
    static void ProcessDrinkRequest();
    static void EnableSafeMode();
    void DrinkButton();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowDrink(size_t slot, int drinkIndex);
    engine::Vec2 SlotOffset(size_t slot) const;
};

}  // namespace game
