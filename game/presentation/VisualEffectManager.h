#pragma once

#include "platform/core/Component.h"

namespace game {

// Placeholder for the later confetti and background effects: its operations do nothing yet.
class VisualEffectManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline VisualEffectManager* Instance = nullptr;

    static void PlayFirstConfetti() {}
    static void PlaySecondConfetti() {}
    static void PlayDrinkUnlockedConfetti() {}
    void EnableMoneyIconBgEffect() {}
    void EnableDrinkUnlockImageEffects(bool /*unlockButton*/) {}
    void EnableAdIconBgEffect() {}
    void EnableDayEndShopIconBgEffect() {}
    void DisableBgEffectAnim() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
