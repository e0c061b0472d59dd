#pragma once

#include <cstdint>

#include "game/core/DrinkStation.h"

namespace game {

// Placeholder for the later three-shot station: registers the station and serves the drink
// once its ice is in; its bottles do nothing yet.
class ThreeShotDrinksCounter : public DrinkStation {
public:
    static void Describe(engine::TypeInfo& t);
    static void ResetRunState();

    ThreeShotDrinksCounter() : DrinkStation(2) {}

    static inline ThreeShotDrinksCounter* Instance = nullptr;
    // The bottle being poured and the pours still to do; set when the customer orders.
    static inline int32_t currentDrink = 0;
    static inline int32_t fillSteps = 0;

    // Placeholders: the pouring calls them; the station does nothing yet.
    void EnableBottleEffector() override {}
    void BottleButton() override {}
    void EnableBottleLiquidFlow() override {}
    void EnableTonicBottleLiquidFlow() {}
    void EnableMixerLiquidFlow() {}
    void LetBottleGoBack() override {}
    void LetTonicBottleGoBack() {}

    // Three cubes in: the drink is done.
    void FinishIce() override;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    int32_t PouredBottle() const override { return currentDrink; }
};

}  // namespace game
