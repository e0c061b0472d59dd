#include "game/payment/DrinkUnlockBarAnimator.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

constexpr int32_t kPointsPerStep = 25;
constexpr int32_t kFull = 100;

}  // namespace

void DrinkUnlockBarAnimator::Describe(engine::TypeInfo& t) {
    t.Field("proccesBar", &DrinkUnlockBarAnimator::proccesBar);
    t.Field("AnimSpeed", &DrinkUnlockBarAnimator::AnimSpeed);
    t.Field("drinkUnlockedText", &DrinkUnlockBarAnimator::drinkUnlockedText);
}

void DrinkUnlockBarAnimator::OnActivate() {
    proccesBar->SetFillAmount(0);
    // The bar starts empty, so the text of an earlier unlock (skipped while it showed) goes.
    drinkUnlockedText->SetActive(false);
    procces =
        GameManager::gameplayData->AllDrinks.at(static_cast<size_t>(GameManager::drinkToUnlock))
            .procces;
    animSpeedMultiplier = procces / kPointsPerStep;
}

void DrinkUnlockBarAnimator::OnFrame() {
    const float dt = GetEngine().Clock().FrameTime();
    proccesBar->SetFillAmount(proccesBar->FillAmount() +
                              dt * static_cast<float>(AnimSpeed) * 0.1f *
                                  static_cast<float>(animSpeedMultiplier));
    // The fill stops at full, so a progress past 100 aims at a full bar.
    const float target = std::min(static_cast<float>(procces) / kFull, 1.0f);
    if (proccesBar->FillAmount() < target) return;
    SetEnabled(false);
    if (procces < kFull) return;
    VisualEffectManager::PlayDrinkUnlockedConfetti();
    drinkUnlockedText->SetActive(true);
}

}  // namespace game
