#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace game {

// Placeholder for the later three-shot station: registers the station node, nothing more yet.
class ThreeShotDrinksCounter : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline ThreeShotDrinksCounter* Instance = nullptr;
    // The bottle being poured and the pours still to do; set when the customer orders.
    static inline int32_t currentDrink = 0;
    static inline int32_t fillSteps = 0;

    // Placeholders: the pouring calls them; the station does nothing yet.
    void BottleButton() {}
    void EnableBottleLiquidFlow() {}
    void EnableTonicBottleLiquidFlow() {}
    void EnableMixerLiquidFlow() {}
    void LetBottleGoBack() {}
    void LetTonicBottleGoBack() {}

    // Lights the bottle to pick; nothing yet in the placeholder.
    void EnableBottleEffector() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
