#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/bartender/autoplay/BarView.h"
#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/core/ScreenCanvasController.h"
#include "game/mixing/LemonRotator.h"
#include "game/presentation/DiscoBallController.h"
#include "game/presentation/LogoController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/BarFixture.h"

using game::TutorialCanvasContoller;
using game::VisualEffectManager;

namespace {

// A new game in its own save folder on the real bar, played by the scripted player.
class PresentationBar : public BarFixture {
protected:
    RealBarOptions Options() const override { return {.seed = 7, .newGame = true}; }

    // Plays `days` days; `onStep` sees each step and may stop the play there.
    void Play(int32_t days, std::function<void(std::string_view)> onStep = {}) {
        autoplay::PlayOptions options{.days = days};
        options.onService = [this](const autoplay::ServiceRecord& r) { services.push_back(r); };
        options.onStep = std::move(onStep);
        try {
            autoplay::ScriptedPlayer(*engine, std::move(options)).Play();
        } catch (const autoplay::StopPlaying&) {
        }
    }
    // Where the hand's fingertip (its pivot) is on the screen; nullopt while it is hidden.
    std::optional<engine::Vec2> Fingertip() const {
        const TutorialCanvasContoller* tutorial = TutorialCanvasContoller::Instance;
        if (!tutorial || !tutorial->hand->GetNode().ActiveInHierarchy()) return std::nullopt;
        const engine::Rect rect = tutorial->hand->ScreenRect();
        const engine::Vec2 pivot = tutorial->hand->Pivot();
        return engine::Vec2{rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
    }
    engine::Rect ScreenRectOf(const char* path) const {
        return driver->ScreenRect(path).value_or(engine::Rect{});
    }
    static bool Shown(const engine::Image* image) {
        return image && image->GetNode().ActiveInHierarchy();
    }
    // Runs frames until the hand shows, for at most `seconds`.
    void WaitForHand(float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !Fingertip(); ++i)
            Frames(1);
    }
    // Taps where the hand's fingertip is, as a player following it does.
    void TapTheHand() {
        const std::optional<engine::Vec2> tip = Fingertip();
        ASSERT_TRUE(tip);
        driver->Tap(*tip);
    }
    std::string TerminalScreen() const {
        return autoplay::BarView::Label(*engine->FindNode("Canvas/SwippingMachine/Screen/Digits"));
    }
    static std::string Price() {
        return std::to_string(game::GameManager::currentCustomer->drinkPrice);
    }
    void SetScreen(engine::Vec2 size) {
        Reopen();
        engine::Screen::Of(*engine).SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    // Only drinks of this kind are ordered; of the three-shot kind, only those with tonic or
    // only those without.
    void OrdersOfKind(int32_t kind, bool tonic = false) {
        for (game::Drink& drink : data->AllDrinks)
            drink.locked = drink.sipiciesID != kind || (kind == 2 && drink.tonic != tonic);
    }
    static constexpr engine::Vec2 kScreens[] = {
        {360, 640}, {390, 844}, {1080, 2400}, {1536, 2048}, {2160, 3840}};

    std::vector<autoplay::ServiceRecord> services;
};

// On days 1 and 2 every step of a one-shot drink shows its hint, and the hint of the order
// points at the ordered drink's button wherever the panel put it.
TEST_F(PresentationBar, OnTheFirstDaysTheHandGuidesEveryStep) {
    std::set<int> orderSlots;
    Play(2, [&](std::string_view step) {
        const std::optional<engine::Vec2> tip = Fingertip();
        if (step == "order") {
            // Inside the callback a failed assertion returns from the callback only; the player
            // carries on with the next step.
            ASSERT_TRUE(tip);
            EXPECT_EQ(TutorialCanvasContoller::Instance->tutorialID, 10);
            const auto& buttons = game::ScreenCanvasController::Instance->drinkButtonArray;
            for (size_t slot = 0; slot < buttons.size(); ++slot) {
                // The ordered drink's button is the enabled one, so the slot is read from the
                // panel rather than assumed.
                if (!buttons[slot]->Enabled()) continue;
                orderSlots.insert(static_cast<int>(slot));
                const engine::Rect rect = driver->ScreenRect(buttons[slot]->GetNode()).value();
                EXPECT_TRUE(rect.Contains(*tip)) << "slot " << slot;
            }
        } else if (step == "pick") {
            ASSERT_TRUE(tip);
            EXPECT_EQ(TutorialCanvasContoller::Instance->tutorialID, 12);
        } else if (step == "tilt") {
            ASSERT_TRUE(tip);
            EXPECT_EQ(TutorialCanvasContoller::Instance->tutorialID, 3);
            EXPECT_TRUE(ScreenRectOf("Canvas/BottleRotator").Contains(*tip));
        } else if (step == "pour" || step == "ice" || step == "coins") {
            EXPECT_FALSE(tip) << step;  // broken off as soon as the step was done
        }
    });
    ASSERT_EQ(services.size(), static_cast<size_t>(2 * data->dailyCustomer));
    // The ids follow the steps: 10 order, 11 price keys, 0 card swipe, 12 bottle pick, 3 tilt and
    // 4 ice. Comparing the whole list also catches a hint that is repeated or out of order.
    for (const autoplay::ServiceRecord& s : services)
        EXPECT_EQ(s.hints, (std::vector<int32_t>{10, 11, 0, 12, 3, 4})) << autoplay::ServiceJson(s);
    // If the ordered drink had come up in one slot throughout, a hand with a fixed position would
    // pass too.
    EXPECT_GE(orderSlots.size(), 2u);
}

TEST_F(PresentationBar, FromDayThreeAQuickPlayerNeverSeesTheHand) {
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Reopen();
        services.clear();
        OrdersOfKind(kind, true);
        data->day = 3;
        Play(1);
        ASSERT_EQ(services.size(), static_cast<size_t>(data->dailyCustomer));
        for (const autoplay::ServiceRecord& s : services)
            EXPECT_TRUE(s.hints.empty()) << autoplay::ServiceJson(s);
    }
}

// Each serving sets off both bursts at their places, again for the next customer; the
// highlights of the money icon and the unlock panel's buttons switch frames together and
// stop together.
TEST_F(PresentationBar, ServingSetsOffConfettiAndTheHighlightsRunTogether) {
    int coins = 0;
    bool burntOut = false;
    Play(1, [&](std::string_view step) {
        const VisualEffectManager& effects = *VisualEffectManager::Instance;
        if (step == "order" && coins == 1)
            burntOut =
                !effects.confettiParticle1->IsAlive() && !effects.confettiParticle2->IsAlive();
        if (step == "coins") {
            ++coins;
            EXPECT_TRUE(effects.confettiParticle1->IsAlive());
            EXPECT_TRUE(effects.confettiParticle2->IsAlive());
            EXPECT_EQ(effects.confettiParticle1->GetNode().WorldPosition(),
                      (engine::Vec3{1.37f, 1.2f, 3.65f}));
            EXPECT_EQ(effects.confettiParticle2->GetNode().WorldPosition(),
                      (engine::Vec3{1.961f, 1.2f, 3.65f}));
            EXPECT_TRUE(Shown(effects.moneyIconBgEffect));
        }
        if (step == "unlock" && coins == 2) throw autoplay::StopPlaying{};
    });
    ASSERT_EQ(coins, 2);
    EXPECT_TRUE(burntOut);  // so the second service's bursts were played anew

    VisualEffectManager& effects = *VisualEffectManager::Instance;
    EXPECT_FALSE(Shown(effects.moneyIconBgEffect));
    ASSERT_TRUE(Shown(effects.drinkUnlockSkipBgEffect));
    // The unlock button's glow goes with the button, which shows only where it acts.
    const engine::Node* unlockButton =
        engine->FindNode("Canvas/Overlay/DrinkUnlockUI/UnlockButton");
    EXPECT_EQ(Shown(effects.drinkUnlockBgEffect), unlockButton->ActiveSelf());
    std::set<std::string> pictures;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        for (const engine::Image* image : effects.currentImages)
            EXPECT_EQ(image->sprite, effects.drinkUnlockSkipBgEffect->sprite);
        pictures.insert(effects.drinkUnlockSkipBgEffect->sprite);
    }
    EXPECT_GE(pictures.size(), 9u);

    ASSERT_TRUE(driver->Tap("Canvas/Overlay/DrinkUnlockUI/SkipButton"));
    EXPECT_FALSE(Shown(effects.drinkUnlockSkipBgEffect));
    EXPECT_FALSE(Shown(effects.drinkUnlockBgEffect));
    EXPECT_TRUE(effects.currentImages.empty());
}

// A drink whose bar fills to 100 points bursts over it, and the panel, left without its
// unlock button, highlights the skip button only.
TEST_F(PresentationBar, AnUnlockedDrinkBurstsAndOnlyItsSkipButtonGlows) {
    for (game::Drink& drink : data->AllDrinks)
        if (drink.locked) drink.procces = 75;
    bool burst = false;
    Play(1, [&](std::string_view step) {
        if (step != "unlock") return;
        const VisualEffectManager& effects = *VisualEffectManager::Instance;
        for (int i = 0; i < 120 && !burst; ++i) {
            Frames(1);
            burst = effects.drinkUnlockedParticle->IsAlive();
        }
        EXPECT_EQ(effects.drinkUnlockedParticle->GetNode().WorldPosition(),
                  (engine::Vec3{0.816f, 1.2365f, 3.874f}));
        EXPECT_TRUE(Shown(effects.drinkUnlockSkipBgEffect));
        EXPECT_FALSE(Shown(effects.drinkUnlockBgEffect));
        throw autoplay::StopPlaying{};
    });
    EXPECT_TRUE(burst);
}

TEST_F(PresentationBar, TheDiscoBallTurnsOverTheDayEndPanel) {
    Play(1);
    engine::Node* ball = engine->FindNode("Canvas/Overlay/DayEndPanel/DiscoBall");
    ASSERT_TRUE(ball && ball->ActiveInHierarchy());
    const auto* disco = ball->GetComponent<game::DiscoBallController>();
    ASSERT_TRUE(disco);
    std::set<std::string> pictures;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        pictures.insert(ball->GetComponent<engine::Image>()->sprite);
    }
    EXPECT_EQ(pictures, std::set<std::string>(disco->allSprites.begin(), disco->allSprites.end()));
}

TEST_F(PresentationBar, TheLogoDriftsInsideItsRectangleOnTheStartUpPanel) {
    data->m_FirstOpen = true;
    game::GameManager::gameplayData = data;
    engine->LoadSceneNow(1);
    Frames(1);
    engine::Node* node = engine->FindNode("Canvas/Overlay/PlayButtonPanel/Logo");
    ASSERT_TRUE(node && node->ActiveInHierarchy());
    const auto* logo = node->GetComponent<game::LogoController>();
    const auto* rect = node->GetComponent<engine::RectTransform>();
    std::set<std::pair<float, float>> directions;
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        const engine::Vec2 at = rect->AnchoredPosition();
        EXPECT_GE(at.x, logo->bottomLeft.x - 1);
        EXPECT_LE(at.x, logo->topRight.x + 1);
        EXPECT_GE(at.y, logo->bottomLeft.y - 1);
        EXPECT_LE(at.y, logo->topRight.y + 1);
        directions.insert({logo->dir.x, logo->dir.y});
    }
    EXPECT_EQ(directions.size(), 4u);
}

// The authored hints: one for every id the game writes, each a motion the hand can make.
TEST(PresentationAssets, EveryTutorialIdHasAHintAndEveryFrameExists) {
    // Needs only the authored templates, so it makes a plain engine without the fixture's save
    // folder or a played game.
    engine::Engine engine;
    const auto* tutorial = engine.GetAssets().Load<engine::Template>("UI/Tutorial");
    engine::Node* node = engine.Instantiate(*tutorial);
    const auto* hints = node->GetComponent<TutorialCanvasContoller>();
    ASSERT_TRUE(hints);
    // Ids index this list directly, so 16 entries cover the ids 0 to 15.
    ASSERT_EQ(hints->allTutorials.size(), 16u);
    for (size_t id = 0; id < hints->allTutorials.size(); ++id) {
        const game::Tutorial& t = hints->allTutorials[id];
        SCOPED_TRACE("tutorial " + std::to_string(id));
        EXPECT_GE(t.TutorialType, game::Tutorial::kLinear);
        EXPECT_LE(t.TutorialType, game::Tutorial::kSingleTouch);
        // A single touch stays in place; the other motions need a speed above zero and two
        // different ends, or the hand would stand still.
        if (t.TutorialType != game::Tutorial::kSingleTouch) {
            EXPECT_GT(t.handMoveSpeed, 0);
            EXPECT_NE(t.handStartPos, t.handEndPos);
        }
    }
    const auto* effects = engine.GetAssets().Load<engine::Template>("Bar/VisualEffectManager");
    const auto* manager = engine.Instantiate(*effects)->GetComponent<VisualEffectManager>();
    ASSERT_TRUE(manager);
    for (const auto* set :
         {&manager->uiItemBgEffectorSprites, &manager->uiItemBgEffectorSpritesBlue}) {
        ASSERT_EQ(set->size(), static_cast<size_t>(VisualEffectManager::kFrames));
        // Sprites are named by strings, so a misspelt one would otherwise come to light only when
        // its frame is due.
        for (const std::string& sprite : *set)
            EXPECT_NE(engine.GetAssets().Load<engine::Sprite>(sprite), nullptr) << sprite;
    }
}

}  // namespace

// On every portrait screen the order's hint touches the ordered drink's button, the swipe
// runs up the swipe area and the ice hint from the ice bucket to above the glass.
TEST_F(PresentationBar, TheHintsPointAtTheirTargetsOnEveryScreen) {
    struct Size {
        int width, height;
    };
    for (Size size :
         {Size{360, 640}, Size{390, 844}, Size{1080, 2400}, Size{1536, 2048}, Size{2160, 3840}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Reopen();
        engine::Screen::Of(*engine).SetSize(size.width, size.height);
        const float reach = 0.1f * static_cast<float>(size.height);
        Play(1, [&](std::string_view step) {
            if (step == "order") {
                const std::optional<engine::Vec2> tip = Fingertip();
                ASSERT_TRUE(tip);
                for (const engine::Button* button :
                     game::ScreenCanvasController::Instance->drinkButtonArray)
                    if (button->Enabled()) {
                        EXPECT_TRUE(driver->ScreenRect(button->GetNode())->Contains(*tip));
                    }
            }
            if (step == "payment") {
                for (int i = 0; i < 600 && !Fingertip(); ++i)
                    Frames(1);
                ASSERT_EQ(TutorialCanvasContoller::Instance->tutorialID, 0);
                const engine::Rect area = ScreenRectOf("Canvas/PriceText/CardSwipeArea");
                float lowest = area.y + area.height, highest = area.y;
                for (int i = 0; i < 90; ++i) {
                    Frames(1);
                    EXPECT_TRUE(area.Contains(*Fingertip()));
                    lowest = std::min(lowest, Fingertip()->y);
                    highest = std::max(highest, Fingertip()->y);
                }
                EXPECT_GT(highest - lowest, area.height / 2);  // most of the way up
            }
            if (step != "pour") return;
            for (int i = 0; i < 600 && !Fingertip(); ++i)
                Frames(1);
            ASSERT_EQ(TutorialCanvasContoller::Instance->tutorialID, 4);
            const engine::Vec2 from = *Fingertip();
            engine::Vec2 to = from;
            for (int i = 0; i < 60; ++i) {
                Frames(1);
                if (engine::Distance(*Fingertip(), from) > engine::Distance(to, from))
                    to = *Fingertip();
            }
            const engine::Vec2 ice = *driver->ScreenPoint(
                engine->FindNode("IceSource")->WorldPosition() + engine::Vec3{0, 0.05f, 0});
            const engine::Vec2 glass = *driver->ScreenPoint(
                engine->FindNode("OneShotDrinkCounter/GlassHolder")->Child(0)->WorldPosition());
            EXPECT_LT(engine::Distance(from, ice), reach);
            EXPECT_LT(std::abs(to.x - glass.x), reach / 2);
            EXPECT_GT(to.y, glass.y);
            EXPECT_LT(to.y, glass.y + 2 * reach);
            throw autoplay::StopPlaying{};
        });
    }
}

// On every portrait screen a player who only taps where the hand points pays: it leads key
// by key through the price, to the clear key after a wrong digit, then to the confirm key,
// and goes as soon as the price is confirmed.
TEST_F(PresentationBar, TheHandTypesThePriceKeyByKeyOnEveryScreen) {
    for (engine::Vec2 size : kScreens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        SetScreen(size);
        bool paid = false;
        Play(1, [&](std::string_view step) {
            if (step != "order") return;
            TapTheHand();
            WaitForHand();
            ASSERT_EQ(TutorialCanvasContoller::Instance->tutorialID, 11);
            const std::string price = Price();
            const char wrong = price[0] == '9' ? '1' : static_cast<char>(price[0] + 1);
            ASSERT_TRUE(driver->Tap("Canvas/SwippingMachine/Keypad/Key" + std::string(1, wrong)));
            ASSERT_TRUE(Fingertip());
            EXPECT_TRUE(
                ScreenRectOf("Canvas/SwippingMachine/Keypad/KeyStar").Contains(*Fingertip()));
            TapTheHand();
            EXPECT_EQ(TerminalScreen(), "");
            for (size_t typed = 1; typed <= price.size(); ++typed) {
                Frames(static_cast<int>(typed) * 4);  // anywhere in the tap's motion
                TapTheHand();
                EXPECT_EQ(TerminalScreen(), price.substr(0, typed));
            }
            EXPECT_TRUE(
                ScreenRectOf("Canvas/SwippingMachine/Keypad/KeySquare").Contains(*Fingertip()));
            TapTheHand();
            EXPECT_FALSE(Fingertip());  // broken off with the right price
            WaitForHand();
            EXPECT_EQ(TutorialCanvasContoller::Instance->tutorialID, 0);  // the card's swipe
            paid = true;
            throw autoplay::StopPlaying{};
        });
        EXPECT_TRUE(paid);
    }
}

// On every portrait screen and at every station the hand touches the highlighted bottle: a
// tap there picks it, and the hand goes with the pick.
TEST_F(PresentationBar, TheHandPicksTheHighlightedBottleOnEveryScreen) {
    for (int32_t kind : {0, 1, 2})
        for (engine::Vec2 size : kScreens) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " +
                         std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            SetScreen(size);
            OrdersOfKind(kind);
            bool picked = false;
            Play(1, [&](std::string_view step) {
                if (step != "pick") return;
                ASSERT_EQ(TutorialCanvasContoller::Instance->tutorialID, 12);
                for (int i = 0; i < 7; ++i) {
                    Frames(1);
                    ASSERT_TRUE(Fingertip());
                }
                TapTheHand();
                picked = !engine->FindNode("Canvas/BottleRaycaster")->ActiveInHierarchy();
                EXPECT_FALSE(Fingertip() && TutorialCanvasContoller::Instance->tutorialID == 12);
                throw autoplay::StopPlaying{};
            });
            EXPECT_TRUE(picked);
        }
}

// On every portrait screen the lemon's hint shows only while the lemon faces the player,
// tapping on its slice; a tap while it shows rates "PERFECT", and the hand goes with it.
TEST_F(PresentationBar, TheHandTapsTheLemonAsItFacesThePlayerOnEveryScreen) {
    for (engine::Vec2 size : kScreens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        SetScreen(size);
        OrdersOfKind(1);
        const float reach = 0.03f * size.y;
        std::string rating;
        Play(1, [&](std::string_view step) {
            if (step != "lemon") return;
            const engine::Node* section = game::LemonRotator::lemonSection;
            ASSERT_TRUE(section);
            int shown = 0;
            for (int i = 0; i < 200; ++i) {  // more than a whole turn
                Frames(1);
                const float y = engine::EulerAngles(section->LocalRotation()).y;
                ASSERT_EQ(Fingertip().has_value(), y > 135 && y < 225) << y;
                if (!Fingertip()) continue;
                ++shown;
                const engine::Vec2 slice =
                    *driver->ScreenPoint(game::LemonRotator::lemon->WorldPosition());
                EXPECT_LT(engine::Distance(*Fingertip(), slice), reach);
            }
            EXPECT_GT(shown, 0);
            WaitForHand(3);
            TapTheHand();
            EXPECT_FALSE(Fingertip());
            for (int i = 0; i < 10 && rating.empty(); ++i) {
                Frames(1);
                if (engine->FindNode("Canvas/LemonShotText")->ActiveInHierarchy())
                    rating = autoplay::BarView::Label(*engine->FindNode("Canvas/LemonShotText"));
            }
            throw autoplay::StopPlaying{};
        });
        EXPECT_EQ(rating, "PERFECT");
    }
}

// Every guided step of each kind of drink shows its hint, in the order of the steps.
TEST_F(PresentationBar, OnTheFirstDaysTheHandGuidesEveryStepOfMixedDrinks) {
    struct Case {
        int32_t kind;
        bool tonic;
        std::vector<int32_t> hints;
    };
    for (const Case& c :
         {Case{1, false, {10, 11, 0, 12, 1, 7, 8, 13}}, Case{2, false, {10, 11, 0, 12, 2, 5, 6}},
          Case{2, true, {10, 11, 0, 12, 2, 5, 6, 14, 15, 9}}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.tonic ? " with tonic" : ""));
        Reopen();
        services.clear();
        OrdersOfKind(c.kind, c.tonic);
        Play(1);
        ASSERT_EQ(services.size(), static_cast<size_t>(data->dailyCustomer));
        for (const autoplay::ServiceRecord& s : services)
            EXPECT_EQ(s.hints, c.hints) << autoplay::ServiceJson(s);
    }
}

// On every portrait screen the hand touches the lit tonic bottle, a tap there picks it, and
// the hand goes on to the tonic's tilt.
TEST_F(PresentationBar, TheHandPicksTheTonicOnEveryScreen) {
    for (engine::Vec2 size : kScreens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        SetScreen(size);
        OrdersOfKind(2, true);
        bool tilting = false;
        Play(1, [&](std::string_view step) {
            if (step != "pick" || TutorialCanvasContoller::Instance->tutorialID != 14) return;
            ASSERT_TRUE(Fingertip());
            Frames(5);
            TapTheHand();
            EXPECT_FALSE(engine->FindNode("Canvas/BottleRaycaster")->ActiveInHierarchy());
            WaitForHand(2);
            EXPECT_EQ(TutorialCanvasContoller::Instance->tutorialID, 15);
            tilting = Fingertip() && ScreenRectOf("Canvas/BottleRotator").Contains(*Fingertip());
            throw autoplay::StopPlaying{};
        });
        EXPECT_TRUE(tilting);
    }
}

// From day 3 on each key's hint waits for 5 s of hesitation, again after every key.
TEST_F(PresentationBar, FromDayThreeTheKeypadHintWaitsFiveSecondsAtEachKey) {
    data->day = 3;
    bool checked = false;
    Play(1, [&](std::string_view step) {
        if (step != "order") return;
        for (const engine::Button* button :
             game::ScreenCanvasController::Instance->drinkButtonArray)
            if (button->Enabled()) driver->Tap(driver->ScreenRect(button->GetNode())->Center());
        const std::string price = Price();
        const std::string keys = "Canvas/SwippingMachine/Keypad/";
        for (const std::string& key :
             {"Key" + price.substr(0, 1),
              price.size() > 1 ? "Key" + price.substr(1, 1) : "KeySquare"}) {
            SCOPED_TRACE(key);
            Frames(288);  // 4.8 s
            EXPECT_FALSE(Fingertip());
            Frames(30);
            ASSERT_TRUE(Fingertip());
            EXPECT_TRUE(ScreenRectOf((keys + key).c_str()).Contains(*Fingertip()));
            TapTheHand();
            EXPECT_FALSE(Fingertip());
        }
        checked = true;
        throw autoplay::StopPlaying{};
    });
    EXPECT_TRUE(checked);
}
