#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace game {

// Placeholder for the later two-shot station: registers the station node, nothing more yet.
class TwoShotDrinksCounter : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline TwoShotDrinksCounter* Instance = nullptr;
    // The bottle being poured and the pours still to do; set when the customer orders.
    static inline int32_t currentDrink = 0;
    static inline int32_t fillSteps = 0;
    // True for every pour of a drink after its first.
    bool m_MixDrinks = false;

    // Placeholders: the pouring calls them; the station does nothing yet.
    void BottleButton() {}
    void EnableBottleLiquidFlow() {}
    void LetBottleGoBack() {}

    // Lights the bottle to pick; nothing yet in the placeholder.
    void EnableBottleEffector() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
