#pragma once

#include <cstdint>

#include "game/core/DrinkStation.h"

namespace game {

// The two-shot station: pours the order's bottles one after another, from the last entry of
// its list to the first, then opens the stirring; after the ice it starts the lemon garnish.
class TwoShotDrinksCounter : public DrinkStation {
public:
    static void Describe(engine::TypeInfo& t);
    static void ResetRunState();

    TwoShotDrinksCounter() : DrinkStation(1) {}

    static inline TwoShotDrinksCounter* Instance = nullptr;
    // The bottle being poured and the pours still to do (the current one included); set when
    // the customer orders.
    static inline int32_t currentDrink = 0;
    static inline int32_t fillSteps = 0;
    // True for every pour of a drink after its first.
    bool m_MixDrinks = false;

    void EnableBottleEffector() override;
    void BottleButton() override;
    void EnableBottleLiquidFlow() override;
    void LetBottleGoBack() override;
    void FinishIce() override;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    int32_t PouredBottle() const override { return currentDrink; }
};

}  // namespace game
