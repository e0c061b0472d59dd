#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class DrinkUnlockBarAnimator;

// The drink unlock panel: names the drink to unlock, raises its progress by 25 points,
// unlocks it at 100 and places the skip button; then starts the progress bar.
class DrinkUnlockController : public engine::Component {
public:
    static constexpr int32_t kProgressPerOpening = 25;
    static constexpr int32_t kUnlockedProgress = 100;

    // A rectangle's place by its lower-left and upper-right anchors.
    struct Placement {
        engine::Vec2 anchorMin;
        engine::Vec2 anchorMax;
    };

    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::Text* drinkNameText = nullptr;
    DrinkUnlockBarAnimator* barAnimator = nullptr;
    engine::RectTransform* skipButton = nullptr;
    engine::RectTransform* skipButtonBgEffect = nullptr;
    engine::RectTransform* unlockButton = nullptr;
    // The skip button's own place, recorded on creation.
    Placement skipButtonStartRect;

    void OnCreate() override;
    void OnActivate() override;

private:
    bool UnlockButtonActs() const;
    static void PlaceAt(engine::RectTransform& rect, const Placement& placement);
};

}  // namespace game
