#include "game/payment/DrinkUnlockController.h"

#include <limits>

#include "game/core/GameManager.h"
#include "game/payment/DrinkUnlockBarAnimator.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// The progress comes from the save, which is untrusted: it stops at the largest value
// rather than wrapping round.
int32_t RaisedProgress(int32_t procces) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The test subtracts from the maximum because a signed sum that overflows is undefined. From
    // 2147483623 upwards the result is the maximum.
    return procces > kMax - DrinkUnlockController::kProgressPerOpening
               ? kMax
               : procces + DrinkUnlockController::kProgressPerOpening;
}

}  // namespace

void DrinkUnlockController::Describe(engine::TypeInfo& t) {
    t.Field("drinkNameText", &DrinkUnlockController::drinkNameText);
    t.Field("barAnimator", &DrinkUnlockController::barAnimator);
    t.Field("skipButton", &DrinkUnlockController::skipButton);
    t.Field("skipButtonBgEffect", &DrinkUnlockController::skipButtonBgEffect);
    t.Field("unlockButton", &DrinkUnlockController::unlockButton);
}

void DrinkUnlockController::OnCreate() {
    skipButtonStartRect = {skipButton->AnchorMin(), skipButton->AnchorMax()};
}

void DrinkUnlockController::OnActivate() {
    // Taken by reference, so the new progress and lock state are written to the shared gameplay
    // data and not to a copy.
    Drink& d =
        GameManager::gameplayData->AllDrinks.at(static_cast<size_t>(GameManager::drinkToUnlock));
    drinkNameText->text = d.drinkName;
    d.procces = RaisedProgress(d.procces);
    Placement target = skipButtonStartRect;
    // A drink at 75 rises to 100 and unlocks here; one at 50 rises to 75 and stays locked.
    if (d.procces >= kUnlockedProgress) {
        d.locked = false;
        GameManager::RemoveDrinkFromUnlockeds(d.indexInList);
        engine::Audio::Of(GetEngine()).Play("UnlockFanfare");
        unlockButton->GetNode().SetActive(false);
        // The unlock button has just been hidden, so the skip button takes over its place.
        target = {unlockButton->AnchorMin(), unlockButton->AnchorMax()};
    } else {
        unlockButton->GetNode().SetActive(UnlockButtonActs());
    }
    PlaceAt(*skipButton, target);
    PlaceAt(*skipButtonBgEffect, target);
    VisualEffectManager::Instance->EnableDrinkUnlockImageEffects(
        unlockButton->GetNode().ActiveSelf());
    barAnimator->SetEnabled(true);
}

// The game gives the unlock button no operation; it is shown only where the authored data
// binds one to it, so the panel never offers a control that does nothing.
bool DrinkUnlockController::UnlockButtonActs() const {
    const auto* button = unlockButton->GetNode().GetComponent<engine::Button>();
    return button && !button->onClick.empty();
}

void DrinkUnlockController::PlaceAt(engine::RectTransform& rect, const Placement& placement) {
    rect.SetAnchorMax(placement.anchorMax);
    rect.SetAnchorMin(placement.anchorMin);
    // With both offsets at zero the edges lie exactly on the anchors, so copied anchors alone fix
    // place and size.
    rect.SetOffsetMax({0, 0});
    rect.SetOffsetMin({0, 0});
    rect.GetNode().SetLocalScale({1, 1, 1});
}

}  // namespace game
