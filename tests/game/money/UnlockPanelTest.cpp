/*
 * Checks the panel that opens after the money count while some drink is still locked. Each opening
 * adds 25 points to that drink's progress, fills a bar to match and, from 100 points on, unlocks
 * the drink and shows a text. The tests lock chosen drinks and set their progress in data, then
 * serve an order and wait for the panel. Skipping it sends the camera back, and only then does the
 * next customer come.
 */
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/MainCameraController.h"
#include "game/payment/DrinkUnlockBarAnimator.h"
#include "game/payment/DrinkUnlockController.h"
#include "game/payment/DrinkUnlockedTextController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/money/MoneyFixture.h"

using game::CanvasController;
using game::GameManager;

namespace {

constexpr const char* kSkip = "Canvas/Overlay/DrinkUnlockUI/SkipButton";

// The accessors build on each other, from the panel node to its controller, its bar and the bar's
// text. They look everything up again on each call and dereference without a check, so the bar
// must be loaded first.
class UnlockPanel : public MoneyFixture {
protected:
    engine::Node* Ui() const { return CanvasController::Instance->drinkUnlockUI; }
    game::DrinkUnlockController& Controller() const {
        return *Ui()->GetComponent<game::DrinkUnlockController>();
    }
    game::DrinkUnlockBarAnimator& Bar() const { return *Controller().barAnimator; }
    engine::Node* UnlockedText() const { return Bar().drinkUnlockedText; }
    // Looks in the GameManager's list, which is held apart from the locked flag in data; an unlock
    // has to change both.
    bool Locked(int drink) const {
        const auto& locked = GameManager::lockedDrinks;
        return std::find(locked.begin(), locked.end(), drink) != locked.end();
    }
    // Serves the order at the counter; the count runs and the unlock clip opens the panel.
    bool ServeUntilPanel() {
        // A failed ASSERT inside Serve returns only from Serve, so the wait below still runs and
        // the caller has to assert this method's result.
        Serve();
        return RunUntil([&] { return Ui()->ActiveSelf(); }, 60 * 10);
    }
    // Frames until the bar has stopped filling.
    int FillFrames() {
        // The bar disables itself when it is full enough, which ends the count; the limit of 600
        // keeps a bar that never stops from hanging the test.
        int frames = 0;
        bool textWhileFilling = false;
        while (Bar().Enabled() && frames < 600) {
            // Read before each step, so a text that appears in the same frame the bar stops is not
            // held against it.
            textWhileFilling = textWhileFilling || UnlockedText()->ActiveSelf();
            Frames(1);
            ++frames;
        }
        EXPECT_FALSE(textWhileFilling);
        return frames;
    }
    static bool SamePlace(const engine::RectTransform& a, engine::Vec2 min, engine::Vec2 max) {
        // With both offsets at zero a rectangle covers exactly the area between its anchors, so
        // equal anchors mean an equal place.
        return a.AnchorMin() == min && a.AnchorMax() == max && a.OffsetMin() == engine::Vec2{} &&
               a.OffsetMax() == engine::Vec2{};
    }
};

}  // namespace

TEST_F(UnlockPanel, EachOpeningRaisesTheProgressAndPlacesTheButtons) {
    struct Case {
        int start, progress;
        float fill;
        bool unlocked;
    };
    // 90 is an authored start that is no multiple of 25: the bar still ends full.
    for (Case c :
         {Case{0, 25, 0.25f, false}, Case{75, 100, 1.0f, true}, Case{90, 115, 1.0f, true}}) {
        SCOPED_TRACE(c.start);
        const int drink = 4;
        UnlockAll();
        // After UnlockAll this is the only locked drink, so the panel has no other to choose.
        data->AllDrinks[drink].locked = true;
        data->AllDrinks[drink].procces = c.start;
        data->dailyCustomer = 2;
        OrderAt(6);
        ASSERT_TRUE(ServeUntilPanel());
        game::DrinkUnlockController& panel = Controller();
        EXPECT_TRUE(CanvasController::Instance->drinkUnlockUiBG->ActiveSelf());
        EXPECT_EQ(panel.drinkNameText->text, data->AllDrinks[drink].drinkName);
        EXPECT_EQ(data->AllDrinks[drink].procces, c.progress);
        EXPECT_EQ(data->AllDrinks[drink].locked, !c.unlocked);
        EXPECT_EQ(Locked(drink), !c.unlocked);
        // The authored unlock button has no action, so it is never offered.
        EXPECT_FALSE(panel.unlockButton->GetNode().ActiveSelf());
        // The skip button's own placement as the controller recorded it, which is the expected one
        // as long as the drink stays locked. After an unlock the button takes over the unlock
        // button's anchors instead.
        const game::DrinkUnlockController::Placement own = panel.skipButtonStartRect;
        const engine::Vec2 min = c.unlocked ? panel.unlockButton->AnchorMin() : own.anchorMin;
        const engine::Vec2 max = c.unlocked ? panel.unlockButton->AnchorMax() : own.anchorMax;
        EXPECT_TRUE(SamePlace(*panel.skipButton, min, max));
        EXPECT_TRUE(SamePlace(*panel.skipButtonBgEffect, min, max));
        // If the two placements were equal, the checks above would pass whether or not the button
        // moved.
        EXPECT_NE(own.anchorMin, panel.unlockButton->AnchorMin());

        // Any multiple of 25 fills in 2.5 / AnimSpeed seconds, from empty.
        EXPECT_TRUE(Bar().Enabled());
        // The bar starts near empty even when the drink came in with 75 points; it does not go on
        // from the old progress.
        EXPECT_LT(Bar().proccesBar->FillAmount(), 0.05f);
        const int frames = FillFrames();
        // The expected time is the same for all three cases, so a fill to 25 takes as long as one
        // to 100, and the 115 points of the last case must stay within two frames of it.
        EXPECT_NEAR(frames / 60.0f, 2.5f / static_cast<float>(Bar().AnimSpeed), 2.0f / 60);
        EXPECT_NEAR(Bar().proccesBar->FillAmount(), c.fill, 0.02f);
        EXPECT_EQ(UnlockedText()->ActiveSelf(), c.unlocked);
        Frames(30);
        EXPECT_NEAR(Bar().proccesBar->FillAmount(), c.fill, 0.02f);  // stopped
    }
}

// Below 100 points the unlock button shows only where the authored data gives a press on it
// an operation; at 100 it goes either way and the skip button takes its place.
TEST_F(UnlockPanel, TheUnlockButtonIsOfferedOnlyWithAnAction) {
    struct Case {
        int start;
        bool bound;
        bool shown;
    };
    // One opening takes 0 to 25 points, where the binding decides, and 75 to 100, where the button
    // is hidden although it is bound.
    for (Case c : {Case{0, false, false}, Case{0, true, true}, Case{75, true, false}}) {
        SCOPED_TRACE(std::to_string(c.start) + (c.bound ? " bound" : " unbound"));
        UnlockAll();
        data->AllDrinks[4].locked = true;
        data->AllDrinks[4].procces = c.start;
        data->dailyCustomer = 2;
        OrderAt(6);
        auto& button = *Controller().unlockButton->GetNode().GetComponent<engine::Button>();
        // Emptied first so that the list holds exactly what the case asks for, and changed before
        // the panel opens, as the opening settles whether the button shows.
        button.onClick.clear();
        if (c.bound) {
            // An entry names a node, a component and a method. The button is never pressed here,
            // so which method it names matters less than that there is one.
            button.onClick.push_back({&CanvasController::Instance->GetNode(), "CanvasController",
                                      "DrinkUnlockUiSkipButton"});
        }
        ASSERT_TRUE(ServeUntilPanel());
        EXPECT_EQ(button.GetNode().ActiveSelf(), c.shown);
    }
}

TEST_F(UnlockPanel, TheUnlockedTextPopsUpHoldsAndHidesItself) {
    UnlockAll();
    data->AllDrinks[7].locked = true;
    // One opening brings 75 to 100 points, the least that unlocks the drink and so shows the text.
    data->AllDrinks[7].procces = 75;
    data->dailyCustomer = 2;
    OrderAt(6);
    ASSERT_TRUE(ServeUntilPanel());
    ASSERT_TRUE(RunUntil([&] { return UnlockedText()->ActiveSelf(); }, 300));
    auto& text = *UnlockedText()->GetComponent<game::DrinkUnlockedTextController>();
    // The scale is read from the node of textRect, while showing and hiding are read from
    // UnlockedText().
    engine::Node& scaled = text.textRect->GetNode();
    EXPECT_FLOAT_EQ(scaled.LocalScale().x, 0.1f);
    ASSERT_TRUE(RunUntil([&] { return scaled.LocalScale().x >= 1; }, 60));
    int held = 0;
    // Counts only the hold, from full scale until inverse turns the animation round. The tolerance
    // below accepts 88 to 92 frames around the 90 that make 1.5 s.
    while (!text.inverse && held < 300) {
        Frames(1);
        ++held;
    }
    EXPECT_NEAR(held / 60.0f, 1.5f, 2.5f / 60);
    // Taken as the shrinking begins, because growth may have stopped slightly above 1 and the
    // comparison needs the real peak.
    const float full = scaled.LocalScale().x;
    EXPECT_TRUE(RunUntil([&] { return !UnlockedText()->ActiveSelf(); }, 60));
    EXPECT_LT(scaled.LocalScale().x, full);
}

TEST_F(UnlockPanel, TheSkipButtonClosesThePanelAndTheCameraCallsTheNextCustomer) {
    UnlockAll();
    data->AllDrinks[3].locked = true;
    data->dailyCustomer = 2;
    OrderAt(6);
    ASSERT_TRUE(ServeUntilPanel());
    engine::Node* next = GameManager::Instance->customers[0];
    EXPECT_TRUE(GameManager::Instance->openingDrinkObject);
    // Half a second with the panel open shows that the next customer really waits for it and is
    // not merely slow.
    Frames(30);
    EXPECT_FALSE(next->ActiveSelf());
    engine::UiDriver ui(*engine);
    ASSERT_TRUE(ui.Tap(kSkip));
    EXPECT_FALSE(Ui()->ActiveSelf());
    EXPECT_FALSE(CanvasController::Instance->drinkUnlockUiBG->ActiveSelf());
    EXPECT_EQ(game::MainCameraController::animName, "BackFromDrink");
    // The tap only starts the camera's way back; the customer follows within 90 frames, and
    // openingDrinkObject is cleared by then.
    EXPECT_FALSE(next->ActiveSelf());
    EXPECT_TRUE(RunUntil([&] { return next->ActiveSelf(); }, 90));
    EXPECT_FALSE(GameManager::Instance->openingDrinkObject);
}

// An unlock, skipped while its text shows; the next opening is for another drink.
TEST_F(UnlockPanel, TheNextOpeningPutsTheSkipButtonBackAndShowsNoUnlockedText) {
    UnlockAll();
    // Two locked drinks give the second opening something to work on after the first one is
    // unlocked.
    data->AllDrinks[3].locked = true;
    data->AllDrinks[5].locked = true;
    data->dailyCustomer = 2;
    OrderAt(6);
    Serve();
    // Either drink may be picked. The choice is already made after Serve but the panel is not yet
    // open, so the progress can still be set to suit it: the first goes from 75 to 100 and
    // unlocks, the second from 0 to 25 and does not.
    const int first = GameManager::drinkToUnlock;
    const int second = first == 3 ? 5 : 3;
    data->AllDrinks[static_cast<size_t>(first)].procces = 75;
    data->AllDrinks[static_cast<size_t>(second)].procces = 0;
    ASSERT_TRUE(RunUntil([&] { return Ui()->ActiveSelf(); }, 60 * 10));
    ASSERT_TRUE(RunUntil([&] { return UnlockedText()->ActiveSelf(); }, 300));
    engine::UiDriver ui(*engine);
    // Skipped while the text is up, so the next opening meets a moved button and an interrupted
    // text.
    ASSERT_TRUE(ui.Tap(kSkip));
    EXPECT_EQ(GameManager::lockedDrinks, std::vector<int32_t>{second});

    game::CurrentCostumer& order = *GameManager::currentCustomer;
    // The old order's kind would satisfy the wait at once; -1 makes it last until the next
    // customer has ordered.
    order.sipiciesID = -1;
    ASSERT_TRUE(RunUntil([&] { return order.sipiciesID >= 0; }, 60 * 30));
    ASSERT_TRUE(ServeUntilPanel());
    EXPECT_EQ(GameManager::drinkToUnlock, second);
    game::DrinkUnlockController& panel = Controller();
    EXPECT_TRUE(SamePlace(*panel.skipButton, panel.skipButtonStartRect.anchorMin,
                          panel.skipButtonStartRect.anchorMax));
    // The text may only come once the bar stops, so its absence is checked after the fill and not
    // at the opening.
    FillFrames();
    EXPECT_NEAR(Bar().proccesBar->FillAmount(), 0.25f, 0.02f);
    EXPECT_FALSE(UnlockedText()->ActiveSelf());
}

TEST_F(UnlockPanel, ASavedProgressAtItsLargestValueStaysThere) {
    UnlockAll();
    data->AllDrinks[2].locked = true;
    // Adding 25 would pass INT_MAX by 15, so the sum has to stop there; a wrapped negative value
    // would also fall below 100 and keep the drink locked.
    data->AllDrinks[2].procces = INT_MAX - 10;
    data->dailyCustomer = 2;
    OrderAt(6);
    ASSERT_TRUE(ServeUntilPanel());
    EXPECT_EQ(data->AllDrinks[2].procces, INT_MAX);
    EXPECT_FALSE(data->AllDrinks[2].locked);
}
