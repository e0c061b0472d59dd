#pragma once

#include "game/core/DrinkStation.h"

namespace game {

// The one-shot station: pours the ordered bottle (the order's drinkID, 0..2) into the glass,
// then opens the ice step; three cubes in serve the drink.
class OneShotDrinkCounter : public DrinkStation {
public:
    static void Describe(engine::TypeInfo& t);
    static void ResetRunState() { Instance = nullptr; }

    OneShotDrinkCounter() : DrinkStation(0) {}

    static inline OneShotDrinkCounter* Instance = nullptr;

    void EnableBottleEffector() override;
    void BottleButton() override;
    void EnableBottleLiquidFlow() override;
    void LetBottleGoBack() override;
    void FinishIce() override;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    int32_t PouredBottle() const override;
};

}  // namespace game
