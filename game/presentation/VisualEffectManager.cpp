/*
 * Plays confetti bursts and animates highlight images behind icons. The bursts are cloned once on
 * the first frame and replayed through static calls that go by way of Instance. The Enable methods
 * put images on a plain or a blue list, and one sequence steps both lists with a shared frame
 * index until DisableBgEffectAnim raises breakAnim.
 */
#include "game/presentation/VisualEffectManager.h"

#include "platform/assets/Template.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/Image.h"

namespace game {

namespace {

// Where the bursts go off: either side of the served glass, and over the unlocked drink.
constexpr engine::Vec3 kFirstConfettiAt{1.37f, 1.2f, 3.65f};
constexpr engine::Vec3 kSecondConfettiAt{1.961f, 1.2f, 3.65f};
constexpr engine::Vec3 kUnlockConfettiAt{0.816f, 1.2365f, 3.874f};

// A set shorter than authored shows its last frames as they are rather than read past it.
void SetFrame(engine::Image& image, const std::vector<std::string>& set, int32_t frame) {
    if (frame >= 0 && static_cast<size_t>(frame) < set.size())
        image.sprite = set[static_cast<size_t>(frame)];
}

}  // namespace

void VisualEffectManager::Describe(engine::TypeInfo& t) {
    t.Field("confetti", &VisualEffectManager::confetti);
    t.Field("drinkUnlockConfettiPref", &VisualEffectManager::drinkUnlockConfettiPref);
    t.Field("uiItemBgEffectorSprites", &VisualEffectManager::uiItemBgEffectorSprites);
    t.Field("uiItemBgEffectorSpritesBlue", &VisualEffectManager::uiItemBgEffectorSpritesBlue);
    t.Field("moneyIconBgEffect", &VisualEffectManager::moneyIconBgEffect);
    t.Field("adIconBgEffect", &VisualEffectManager::adIconBgEffect);
    t.Field("dayEndShopIconBgEffect", &VisualEffectManager::dayEndShopIconBgEffect);
    t.Field("drinkUnlockSkipBgEffect", &VisualEffectManager::drinkUnlockSkipBgEffect);
    t.Field("drinkUnlockBgEffect", &VisualEffectManager::drinkUnlockBgEffect);
    t.Field("drinkUnlockShopBgEffect", &VisualEffectManager::drinkUnlockShopBgEffect);
}

void VisualEffectManager::OnFirstFrame() {
    confettiParticle1 = CloneEffect(confetti);
    confettiParticle2 = CloneEffect(confetti);
    drinkUnlockedParticle = CloneEffect(drinkUnlockConfettiPref);
    // Set after the clones are made, so the static Play calls do nothing until the effects are
    // ready.
    Instance = this;
}

void VisualEffectManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::ParticleEffect* VisualEffectManager::CloneEffect(const engine::Template* source) {
    // A template left unset yields a null effect, which PlayAt skips along with its sound.
    if (!source) return nullptr;
    engine::Node* clone = GetEngine().Instantiate(*source, &GetNode());
    return clone->GetComponentInChildren<engine::ParticleEffect>();
}

void VisualEffectManager::PlayAt(engine::ParticleEffect* effect, engine::Vec3 worldPosition) {
    if (!effect) return;
    // Moved before it plays, so the burst starts from the given place.
    effect->GetNode().SetWorldPosition(worldPosition);
    effect->Play();
    engine::Audio::Of(effect->GetEngine()).Play("Confetti");
}

void VisualEffectManager::PlayFirstConfetti() {
    if (Instance) PlayAt(Instance->confettiParticle1, kFirstConfettiAt);
}

void VisualEffectManager::PlaySecondConfetti() {
    if (Instance) PlayAt(Instance->confettiParticle2, kSecondConfettiAt);
}

void VisualEffectManager::PlayDrinkUnlockedConfetti() {
    if (Instance) PlayAt(Instance->drinkUnlockedParticle, kUnlockConfettiAt);
}

void VisualEffectManager::EnableMoneyIconBgEffect() {
    AddHighlight(moneyIconBgEffect, false);
    StartIfStopped();
}

void VisualEffectManager::EnableAdIconBgEffect() {
    AddHighlight(adIconBgEffect, false);
    StartIfStopped();
}

void VisualEffectManager::EnableDayEndShopIconBgEffect() {
    AddHighlight(dayEndShopIconBgEffect, true);
    StartIfStopped();
}

void VisualEffectManager::EnableDrinkUnlockImageEffects(bool unlockButton) {
    AddHighlight(drinkUnlockSkipBgEffect, false);
    // The skip and shop highlights are added in either case; only this one depends on the caller.
    if (unlockButton) AddHighlight(drinkUnlockBgEffect, false);
    AddHighlight(drinkUnlockShopBgEffect, true);
    StartIfStopped();
}

// An image the scene does not author (no such icon) is left out.
void VisualEffectManager::AddHighlight(engine::Image* image, bool blue) {
    if (!image) return;
    (blue ? currentBlueImages : currentImages).push_back(image);
    image->GetNode().SetActive(true);
    // If the cycle is already running, say at frame 7, the new image shows frame 0 until the next
    // switch brings it into step.
    SetFrame(*image, blue ? uiItemBgEffectorSpritesBlue : uiItemBgEffectorSprites, 0);
}

void VisualEffectManager::StartIfStopped() {
    // One sequence serves all the listed images. While it runs, an Enable call only adds to the
    // lists; a second sequence would advance the shared index and timer twice a frame.
    if (breakAnim) StartSequence(BgEffectAnim());
}

void VisualEffectManager::DisableBgEffectAnim() {
    // Only asks the sequence to end. The images are hidden at once, but the lists stay filled
    // until the sequence resumes and sees the flag.
    breakAnim = true;
    for (engine::Image* image : currentImages)
        image->GetNode().SetActive(false);
    for (engine::Image* image : currentBlueImages)
        image->GetNode().SetActive(false);
}

void VisualEffectManager::ShowFrame(int32_t frame) {
    for (engine::Image* image : currentImages)
        SetFrame(*image, uiItemBgEffectorSprites, frame);
    for (engine::Image* image : currentBlueImages)
        SetFrame(*image, uiItemBgEffectorSpritesBlue, frame);
}

// Frame 0 is shown when an image is added; then 1, 2, ... 15, 0, ... a frame every 0.1 s,
// the time left over at a switch dropped.
engine::Sequence VisualEffectManager::BgEffectAnim() {
    animIndex = 1;
    animTime = 0;
    breakAnim = false;
    for (;;) {
        // Tested before the timer, so no further frame is drawn after a stop. Emptying the lists
        // keeps the old images out of the next run.
        if (breakAnim) {
            currentImages.clear();
            currentBlueImages.clear();
            co_return;
        }
        animTime += GetEngine().Clock().FrameTime();
        // Checked once per game frame, so switches fall on frame boundaries: with 0.03 s frames
        // the sum goes 0.03, 0.06, 0.09, 0.12 and the picture changes on the fourth.
        if (animTime > kFrameSeconds) {
            animTime = 0;
            ShowFrame(animIndex);
            animIndex = animIndex + 1 >= kFrames ? 0 : animIndex + 1;
        }
        // Hands control back until the next frame; without it the loop would never let the game go
        // on.
        co_await engine::WaitFrame();
    }
}

}  // namespace game
