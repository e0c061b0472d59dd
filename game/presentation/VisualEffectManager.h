#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Image;
class ParticleEffect;
class Template;
}  // namespace engine

namespace game {

// The serving and unlock confetti, and the highlights behind interface icons and buttons:
// every highlighted image steps through its 16-frame set in one shared sequence, so they
// all switch frames together.
class VisualEffectManager : public engine::Component {
public:
    static constexpr int32_t kFrames = 16;
    static constexpr float kFrameSeconds = 0.1f;

    static void Describe(engine::TypeInfo& t);

    static inline VisualEffectManager* Instance = nullptr;

    // Authored.
    const engine::Template* confetti = nullptr;
    const engine::Template* drinkUnlockConfettiPref = nullptr;
    std::vector<std::string> uiItemBgEffectorSprites;      // normal set, by sprite name
    std::vector<std::string> uiItemBgEffectorSpritesBlue;  // blue set
    engine::Image* moneyIconBgEffect = nullptr;
    engine::Image* adIconBgEffect = nullptr;
    engine::Image* dayEndShopIconBgEffect = nullptr;
    engine::Image* drinkUnlockSkipBgEffect = nullptr;
    engine::Image* drinkUnlockBgEffect = nullptr;
    engine::Image* drinkUnlockShopBgEffect = nullptr;
    // Run state.
    engine::ParticleEffect* confettiParticle1 = nullptr;
    engine::ParticleEffect* confettiParticle2 = nullptr;
    engine::ParticleEffect* drinkUnlockedParticle = nullptr;
    std::vector<engine::Image*> currentImages;
    std::vector<engine::Image*> currentBlueImages;
    int32_t animIndex = 0;
    float animTime = 0.0f;
    bool breakAnim = true;

    static void PlayFirstConfetti();
    static void PlaySecondConfetti();
    static void PlayDrinkUnlockedConfetti();
    void EnableMoneyIconBgEffect();
    void EnableAdIconBgEffect();
    void EnableDayEndShopIconBgEffect();
    void EnableDrinkUnlockImageEffects(bool unlockButton);
    void DisableBgEffectAnim();

    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    engine::ParticleEffect* CloneEffect(const engine::Template* source);
    static void PlayAt(engine::ParticleEffect* effect, engine::Vec3 worldPosition);
    void AddHighlight(engine::Image* image, bool blue);
    void StartIfStopped();
    void ShowFrame(int32_t frame);
    engine::Sequence BgEffectAnim();
};

}  // namespace game
