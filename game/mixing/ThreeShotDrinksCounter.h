#pragma once

#include <cstdint>

#include "game/core/DrinkStation.h"

namespace game {

// The three-shot station: pours the order's bottles one after another into the mixer, from
// the last entry of its list to the first, then hands the mixer to the shaker; after the
// drain the tonic bottle may be poured into the glass, then the ice finishes the drink.
// Children: 1 the bottle row, 2 the mixer (child 0 shown while shaking, child 2 / child 0
// its pour stream), 3 the glass holder, 5 the tonic bottle (child 1 its highlight, child 2 /
// child 0 its pour stream).
class ThreeShotDrinksCounter : public DrinkStation {
public:
    static void Describe(engine::TypeInfo& t);
    static void ResetRunState();

    ThreeShotDrinksCounter() : DrinkStation(2) {}

    static inline ThreeShotDrinksCounter* Instance = nullptr;
    // The bottle being poured and the pours still to do (the current one included); set when
    // the customer orders.
    static inline int32_t currentDrink = 0;
    static inline int32_t fillSteps = 0;
    // The colour of the shaken mix, taken when the mixer starts to drain.
    static inline engine::Rgba targetLiquidColor;
    // The lit bottle is the tonic, so the next pick goes to TonicBottleButton.
    bool m_TonicBottle = false;

    void EnableBottleEffector() override;
    void BottleButton() override;
    void TonicBottleButton();
    void EnableBottleLiquidFlow() override;
    void EnableMixerLiquidFlow();
    void EnableTonicBottleEfector();
    void EnableTonicBottleLiquidFlow();
    void LetBottleGoBack() override;
    void LetTonicBottleGoBack();
    void FinishIce() override;

    engine::Node* Mixer() const;
    engine::Node* TonicBottle() const;

    void OnCreate() override;
    void OnActivate() override;
    void OnDestroy() override;

protected:
    int32_t PouredBottle() const override { return currentDrink; }

private:
    void SetTonicHighlightColor();
    engine::Sequence TonicBottleEffectorAnim();
};

}  // namespace game
