/*
 * Checks the highlight animation behind the icons. Enabling an effect shows its image at frame 0
 * and adds it to the normal or the blue list; one running sequence then steps both lists through a
 * shared frame index. Stopping hides the images at once, but the lists are emptied only when the
 * next frame runs. The tests advance the engine in steps of 1/60 s and read the sprite names to
 * see which frame is showing.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/presentation/VisualEffectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "tests/support/TempAssets.h"

using game::VisualEffectManager;

namespace {

// A picture lasts 0.1 s, which is 6 of these frames, or 7 when the summed float time falls just
// short; the tests therefore accept both.
constexpr float kFrame = 1.0f / 60;

// The manager with frame sets "n0".."n15" and "b0".."b15" and its six images, each on a
// node authored inactive.
class VisualEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Node* node = engine.CreateNode("VisualEffectManager");
        manager = node->AddComponent<VisualEffectManager>();
        // The sprite names carry set and index, so "b3" tells on sight that the blue set shows
        // frame 3.
        for (int i = 0; i < VisualEffectManager::kFrames; ++i) {
            manager->uiItemBgEffectorSprites.push_back("n" + std::to_string(i));
            manager->uiItemBgEffectorSpritesBlue.push_back("b" + std::to_string(i));
        }
        manager->moneyIconBgEffect = Image("Money");
        manager->adIconBgEffect = Image("Ad");
        manager->dayEndShopIconBgEffect = Image("DayEndShop");
        manager->drinkUnlockSkipBgEffect = Image("Skip");
        manager->drinkUnlockBgEffect = Image("Unlock");
        manager->drinkUnlockShopBgEffect = Image("UnlockShop");
        Run(1);
    }

    // The node starts inactive, so a later Shown can only be true because the manager switched it
    // on.
    engine::Image* Image(const char* name) {
        engine::Node* node = engine.CreateNode(name);
        node->SetActive(false);
        return node->AddComponent<engine::Image>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.RunFrame(kFrame);
    }
    // Frames until the normal set's image shows another picture (at most a second).
    int FramesToNextSwitch(const engine::Image& image) {
        // Copied, because the image's own string changes while the frames run.
        const std::string before = image.sprite;
        for (int frames = 1; frames <= 60; ++frames) {
            Run(1);
            if (image.sprite != before) return frames;
        }
        // Zero means no switch came within 60 frames; it fails the lower bound of 6 where the
        // caller checks the count.
        return 0;
    }
    static bool Shown(const engine::Image* image) { return image->GetNode().ActiveSelf(); }

    TempAssets assets;
    engine::Engine engine{engine::EngineOptions{.assetRoot = assets.Root()}};
    VisualEffectManager* manager = nullptr;
};

TEST_F(VisualEffectTest, HighlightsOfBothSetsStepTheirFramesTogether) {
    EXPECT_EQ(VisualEffectManager::Instance, manager);
    EXPECT_TRUE(manager->breakAnim);
    manager->EnableAdIconBgEffect();
    manager->EnableDayEndShopIconBgEffect();
    ASSERT_TRUE(Shown(manager->adIconBgEffect));
    ASSERT_TRUE(Shown(manager->dayEndShopIconBgEffect));
    EXPECT_EQ(manager->adIconBgEffect->sprite, "n0");
    EXPECT_EQ(manager->dayEndShopIconBgEffect->sprite, "b0");
    EXPECT_FALSE(manager->breakAnim);
    // 0.1 s a frame, shown in the order 1, 2, ... 15, 0, 1.
    for (int step = 1; step <= 17; ++step) {
        // Only the normal image is watched. Finding the blue one at the same index right
        // afterwards shows that both sets switch in the same frame.
        const int frames = FramesToNextSwitch(*manager->adIconBgEffect);
        EXPECT_GE(frames, 6);
        EXPECT_LE(frames, 7);
        // Seventeen steps go once past the wrap: step 16 gives index 0 and step 17 gives 1.
        const std::string index = std::to_string(step % VisualEffectManager::kFrames);
        EXPECT_EQ(manager->adIconBgEffect->sprite, "n" + index);
        EXPECT_EQ(manager->dayEndShopIconBgEffect->sprite, "b" + index);
    }
}

TEST_F(VisualEffectTest, AnImageAddedLaterJoinsAtTheNextSwitch) {
    manager->EnableMoneyIconBgEffect();
    FramesToNextSwitch(*manager->moneyIconBgEffect);
    FramesToNextSwitch(*manager->moneyIconBgEffect);
    ASSERT_EQ(manager->moneyIconBgEffect->sprite, "n2");
    // Two frames after a switch lie inside the 6-frame interval, so the added image still shows
    // n0. At the next switch it jumps straight to n3, not n1, because the index belongs to the
    // sequence and not to the image.
    Run(2);
    manager->EnableAdIconBgEffect();
    EXPECT_EQ(manager->adIconBgEffect->sprite, "n0");
    FramesToNextSwitch(*manager->moneyIconBgEffect);
    EXPECT_EQ(manager->moneyIconBgEffect->sprite, "n3");
    EXPECT_EQ(manager->adIconBgEffect->sprite, "n3");
    EXPECT_EQ(manager->currentImages.size(), 2u);
}

// The skip highlight, and the unlock one if asked for, go to the normal list, which gives 2 or 1
// entries; the shop highlight is the single blue entry in both cases.
TEST_F(VisualEffectTest, TheUnlockPanelHighlightsItsButtons) {
    struct Case {
        bool unlockButton;
        size_t normal;
    };
    for (Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.unlockButton ? "with the unlock button" : "without");
        manager->EnableDrinkUnlockImageEffects(c.unlockButton);
        EXPECT_TRUE(Shown(manager->drinkUnlockSkipBgEffect));
        EXPECT_EQ(Shown(manager->drinkUnlockBgEffect), c.unlockButton);
        EXPECT_TRUE(Shown(manager->drinkUnlockShopBgEffect));
        EXPECT_EQ(manager->currentImages.size(), c.normal);
        EXPECT_EQ(manager->currentBlueImages.size(), 1u);
        manager->DisableBgEffectAnim();
        // The stopped sequence clears its lists in this frame, so the next case counts from empty
        // lists.
        Run(1);
    }
}

// The stop hides every highlight at once; the lists go at the sequence's next frame, and a
// later enabling starts a fresh sequence at frame 0, then 1.
TEST_F(VisualEffectTest, StoppingHidesEveryHighlightAndAFreshStartBeginsAtFrameZero) {
    manager->EnableDrinkUnlockImageEffects(true);
    manager->EnableMoneyIconBgEffect();
    // Forty frames carry the sequence several pictures on, so n0 and n1 after the restart cannot
    // be left over from the old index.
    Run(40);
    manager->DisableBgEffectAnim();
    for (engine::Image* image : {manager->drinkUnlockSkipBgEffect, manager->drinkUnlockBgEffect,
                                 manager->drinkUnlockShopBgEffect, manager->moneyIconBgEffect})
        EXPECT_FALSE(Shown(image));
    EXPECT_TRUE(manager->breakAnim);
    Run(1);
    EXPECT_TRUE(manager->currentImages.empty());
    EXPECT_TRUE(manager->currentBlueImages.empty());

    manager->EnableMoneyIconBgEffect();
    EXPECT_EQ(manager->moneyIconBgEffect->sprite, "n0");
    EXPECT_EQ(manager->currentImages.size(), 1u);
    FramesToNextSwitch(*manager->moneyIconBgEffect);
    EXPECT_EQ(manager->moneyIconBgEffect->sprite, "n1");
}

// A scene without an icon (no reference) leaves that highlight out; a set shorter than 16
// frames keeps its last picture rather than read past its end.
TEST_F(VisualEffectTest, MissingImagesAndShortSetsAreLeftOut) {
    manager->adIconBgEffect = nullptr;
    // Leaves n0 to n2. Sixty frames bring the index to about 8 to 10, past the end of the set but
    // before the wrap at 16, where n0 would return.
    manager->uiItemBgEffectorSprites.resize(3);
    manager->EnableAdIconBgEffect();
    EXPECT_TRUE(manager->currentImages.empty());
    manager->EnableMoneyIconBgEffect();
    Run(60);
    EXPECT_EQ(manager->moneyIconBgEffect->sprite, "n2");
    // Without templates there is no confetti to play.
    VisualEffectManager::PlayFirstConfetti();
    VisualEffectManager::PlayDrinkUnlockedConfetti();
    EXPECT_EQ(manager->confettiParticle1, nullptr);
}

}  // namespace
