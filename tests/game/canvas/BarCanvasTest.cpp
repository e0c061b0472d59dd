/*
 * Plays the assembled bar scene by pointer taps and checks what the canvas shows afterwards. A
 * test starts a day, then either waits for an order or writes the game's shared state directly,
 * and compares active nodes, playing clips and label texts. StartDay has to come before the
 * fixture's accessors, because they reach the scene through singletons such as
 * CanvasController::Instance. They look the singleton up again on each call, so they also work
 * after the next day has replaced the scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/CurrentCostumer.h"
#include "game/core/DayEndController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/ScreenCanvasController.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/driver/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

namespace {

using game::CanvasController;
using game::GameManager;
using game::ScreenCanvasController;

// The real bar with its canvas, played through the pointer like a player.
class BarCanvasTest : public BarFixture {
protected:
    engine::Node* Canvas() const { return &CanvasController::Instance->GetNode(); }
    // Reached as the parent of the drink text, so the label has to stay a direct child of the
    // bubble.
    engine::Node* SpeechBubble() const {
        return CanvasController::Instance->speechBubbleDrinkText->GetNode().Parent();
    }
    ScreenCanvasController& Panel() const { return *ScreenCanvasController::Instance; }
    engine::ClipPlayer& CameraClips() const {
        return *game::MainCameraController::Instance->GetNode().GetComponent<engine::ClipPlayer>();
    }
    // The slot that offers the order: the only responsive one.
    std::vector<size_t> ResponsiveSlots() const {
        // Indices come out in ascending order, and the list is empty when no slot responds.
        // Callers check the size or use at(0), which throws on an empty list.
        std::vector<size_t> slots;
        for (size_t i = 0; i < ScreenCanvasController::kSlots; ++i)
            if (Panel().drinkButtonArray[i]->Responsive()) slots.push_back(i);
        return slots;
    }
    // The same index serves as position in drinkButtonArray and as number in the node name, so
    // slot 2 of the array must be the node Slot2.
    std::string SlotPath(size_t slot) const {
        return "Canvas/OrderPanel/Slot" + std::to_string(slot);
    }
    // Returns whether the bubble appeared within the limit of 60 * 30 = 1800. Tests assert the
    // result, since what they read next belongs to an order that has been placed.
    bool WaitForOrder() {
        return RunUntil([&] { return SpeechBubble()->ActiveInHierarchy(); }, 60 * 30);
    }
};

TEST_F(BarCanvasTest, PlayButtonHidesItselfAndItsPanelAndSendsTheLastCustomer) {
    // Set before StartDay, so that the day opens with the flag already true and the play button on
    // screen.
    data->m_FirstOpen = true;
    StartDay();
    engine::Node* button = CanvasController::Instance->playButton;
    ASSERT_TRUE(button->ActiveInHierarchy());
    ASSERT_TRUE(button->Parent()->ActiveSelf());
    auto& customers = GameManager::Instance->customers;
    for (engine::Node* customer : customers)
        EXPECT_FALSE(customer->ActiveSelf());

    ASSERT_TRUE(driver->Tap("Canvas/Overlay/PlayButtonPanel/PlayButton"));
    // Both nodes are checked with ActiveSelf: hiding the panel alone would make the button
    // invisible but leave its own flag on.
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(button->Parent()->ActiveSelf());
    // The count is turned into an index: with 4 customers remaining, customers[3] must be the one
    // active node. A count of 0 would wrap to the largest size_t and match no index.
    const size_t last = static_cast<size_t>(GameManager::remainingCustomers - 1);
    for (size_t i = 0; i < customers.size(); ++i)
        EXPECT_EQ(customers[i]->ActiveSelf(), i == last) << i;
}

TEST_F(BarCanvasTest, OrderPanelOffersTheOrderAmongTwoDecoysAndOnlyTheOrderResponds) {
    StartDay();
    EXPECT_TRUE(Panel().safeMode->ActiveSelf());
    ASSERT_TRUE(WaitForOrder());
    const game::CurrentCostumer& order = *GameManager::currentCustomer;
    EXPECT_EQ(CanvasController::Instance->speechBubbleOtherText->text, "I WANT");
    EXPECT_EQ(CanvasController::Instance->speechBubbleDrinkText->text, order.drinkName);
    EXPECT_FALSE(Panel().safeMode->ActiveSelf());

    const std::vector<size_t> responsive = ResponsiveSlots();
    ASSERT_EQ(responsive.size(), 1u);
    const size_t orderSlot = responsive[0];
    // The customer holds an index into AllDrinks. Name and icon are compared with that catalogue
    // entry, so a slot mixing two drinks fails.
    const game::Drink& ordered = data->AllDrinks[static_cast<size_t>(order.drinkIndexInList)];
    EXPECT_EQ(Panel().drinkNameTextArray[orderSlot]->text, ordered.drinkName);
    EXPECT_EQ(Panel().drinkIconArray[orderSlot]->sprite, ordered.Icon);
    std::set<std::string> names;
    for (size_t i = 0; i < ScreenCanvasController::kSlots; ++i)
        names.insert(Panel().drinkNameTextArray[i]->text);
    // A set drops repeats, so three names mean that neither decoy equals the order or the other
    // decoy.
    EXPECT_EQ(names.size(), 3u);

    // A decoy does nothing; the order sends the view to the card terminal.
    ASSERT_TRUE(driver->Tap(SlotPath((orderSlot + 1) % 3)));
    // The tapped slot is the next one, wrapping at the end: an order in slot 2 taps slot 0. Tap
    // returns true even for a button that does not respond, so the clip and the bubble are what
    // prove that nothing happened.
    EXPECT_FALSE(CameraClips().IsPlaying());
    EXPECT_TRUE(SpeechBubble()->ActiveSelf());
    ASSERT_TRUE(driver->Tap(SlotPath(orderSlot)));
    EXPECT_TRUE(CameraClips().IsPlaying("PaymentMethodAnim"));
    EXPECT_FALSE(SpeechBubble()->ActiveSelf());
    EXPECT_TRUE(CanvasController::Instance->swippingMachineCanvas->ActiveSelf());

    // The clip opens the price text (and with it the swipe area's parent) on arrival.
    EXPECT_FALSE(Canvas()->Child(0)->ActiveSelf());
    // The price text opens from an event at the very end of the clip, so these frames must cover
    // its whole length. A longer clip needs a larger number here and in the next test.
    Frames(65);
    EXPECT_TRUE(Canvas()->Child(0)->ActiveSelf());
}

// Once the payment is done the panel's cover is back: the order's button, still responsive
// under it, must not restart the payment.
TEST_F(BarCanvasTest, SafeModeCoversTheOrderButtonAfterThePayment) {
    StartDay();
    ASSERT_TRUE(WaitForOrder());
    const size_t orderSlot = ResponsiveSlots().at(0);
    ASSERT_TRUE(driver->Tap(SlotPath(orderSlot)));
    // Lets the payment clip run out. Otherwise the IsPlaying check at the end could not tell the
    // first clip from a restarted one.
    Frames(70);
    ScreenCanvasController::EnableSafeMode();  // what the finished payment does
    CanvasController::DisableSwippingMachine();

    ASSERT_TRUE(driver->Tap(SlotPath(orderSlot)));
    EXPECT_FALSE(CameraClips().IsPlaying());
    EXPECT_FALSE(CanvasController::Instance->swippingMachineCanvas->ActiveSelf());
}

// The ice detector of the glass set out at the order's station opens with the ice picking.
TEST_F(BarCanvasTest, IceRaycasterOpensTheIceDetectorOfTheOrdersGlass) {
    // One order to set up: kind goes into sipiciesID, and holder is the child index, under the
    // station's node, of the place where the glass stands.
    struct Case {
        int32_t kind;
        int32_t glassID;
        size_t holder;
    };
    StartDay();
    // Found by position, so inserting or reordering children of the canvas changes which node this
    // is.
    engine::Node* icePicking = Canvas()->Child(3);
    // A glass of its own for each kind, so each stays at its station.
    for (const Case& c : std::vector<Case>{{2, 3, 3}, {0, 0, 2}, {1, 1, 2}}) {
        SCOPED_TRACE(c.kind);
        // Kind and glass are written before SetDrinkCounter, which sets out the glass from them.
        GameManager::currentCustomer->sipiciesID = c.kind;
        GameManager::currentCustomer->glassID = c.glassID;
        GameManager::SetDrinkCounter();
        // The casts give the branches one common type, which the conditional operator needs for
        // three unrelated pointer types.
        engine::Component* station =
            c.kind == 0   ? static_cast<engine::Component*>(game::OneShotDrinkCounter::Instance)
            : c.kind == 1 ? static_cast<engine::Component*>(game::TwoShotDrinksCounter::Instance)
                          : static_cast<engine::Component*>(game::ThreeShotDrinksCounter::Instance);
        // From the station down to the holder, its first child, and that node's third child. For
        // kind 0 this is Child(2), Child(0), Child(2) of the one-shot station.
        engine::Node* detector = station->GetNode().Child(c.holder)->Child(0)->Child(2);
        ASSERT_NE(detector, nullptr);
        ASSERT_FALSE(detector->ActiveSelf());

        CanvasController::Instance->EnableIceCubeRaycaster();
        EXPECT_TRUE(icePicking->ActiveSelf());
        EXPECT_TRUE(detector->ActiveSelf());
        CanvasController::Instance->DisableIceCubeRaycaster();
        EXPECT_FALSE(icePicking->ActiveSelf());
        EXPECT_FALSE(detector->ActiveSelf());
    }
    // Any other kind only opens the ice picking.
    GameManager::currentCustomer->sipiciesID = -1;
    CanvasController::Instance->EnableIceCubeRaycaster();
    EXPECT_TRUE(icePicking->ActiveSelf());
}

TEST_F(BarCanvasTest, DayEndPanelShowsTheComingDayAndTheIncome) {
    // The label shows day + 1 with at least two digits: 8 gives "09", 9 gives "10", and -5 gives
    // "-04", where the sign is not counted. INT32_MIN moves up to -2147483647, while INT32_MAX
    // stays as it is, because adding 1 would overflow.
    struct Case {
        int32_t day;
        int32_t income;
        const char* nextDay;
        const char* earned;
    };
    StartDay();
    engine::Node* panel = CanvasController::endDayObject;
    ASSERT_NE(panel, nullptr);
    auto* controller = panel->GetComponent<game::DayEndController>();
    for (const Case& c : std::vector<Case>{{8, 0, "09", "0$"},
                                           {9, 27, "10", "27$"},
                                           {41, 1500, "42", "1500$"},
                                           {0, 5, "01", "5$"},
                                           {-5, -3, "-04", "-3$"},
                                           {INT32_MIN, 0, "-2147483647", "0$"},
                                           {INT32_MAX, 12, "2147483647", "12$"}}) {
        data->day = c.day;
        GameManager::totalDailyIncome = c.income;
        // No frame runs before the checks, so the labels must be written during the activation
        // itself. Day and income are therefore set first, and the panel is closed after each row
        // so that the next one activates it anew.
        panel->SetActive(true);
        EXPECT_EQ(controller->nextDayAgentaText->text, c.nextDay);
        EXPECT_EQ(controller->earnedMoneyText->text, c.earned);
        panel->SetActive(false);
    }
}

TEST_F(BarCanvasTest, NextDayButtonStartsTheNextDayWithoutThePlayButton) {
    data->m_FirstOpen = true;
    StartDay();
    // Kept only to compare addresses after the change of day; it is not dereferenced again.
    GameManager* firstDay = GameManager::Instance;
    CanvasController::endDayObject->SetActive(true);
    ASSERT_TRUE(driver->Tap("Canvas/Overlay/DayEndPanel/Card/NextDayButton"));
    // Gives the change of day time to take effect before the singletons are read again.
    Frames(2);
    EXPECT_NE(GameManager::Instance, firstDay);
    EXPECT_FALSE(data->m_FirstOpen);
    EXPECT_FALSE(CanvasController::Instance->playButton->ActiveInHierarchy());
    EXPECT_FALSE(CanvasController::endDayObject->ActiveSelf());
}

// With exactly three drinks, the decoys are the two others, in either order, and the
// order's slot takes every place.
TEST_F(BarCanvasTest, ThreeDrinkCatalogueGivesTheTwoOtherDrinksAsDecoys) {
    StartDay();
    // A copy, so that cutting the catalogue to three drinks leaves the fixture's own record
    // untouched.
    game::GameplayData small = *data;
    small.AllDrinks.resize(3);
    small.AllDrinks[2].locked = true;  // a locked drink is a decoy like any other
    GameManager::gameplayData = &small;

    std::set<size_t> orderSlots;
    std::set<std::vector<std::string>> decoyOrders;
    // 120 rounds order each of the three drinks 40 times, enough tries for random placement to
    // show every slot and both decoy orders.
    for (int round = 0; round < 120; ++round) {
        const int ordered = round % 3;
        // ProcessDrinkRequest takes the order from the current customer, so the index is written
        // first.
        GameManager::currentCustomer->drinkIndexInList = ordered;
        ScreenCanvasController::ProcessDrinkRequest();
        const std::vector<size_t> responsive = ResponsiveSlots();
        ASSERT_EQ(responsive.size(), 1u);
        EXPECT_EQ(Panel().drinkNameTextArray[responsive[0]]->text,
                  small.AllDrinks[static_cast<size_t>(ordered)].drinkName);
        orderSlots.insert(responsive[0]);
        std::vector<std::string> decoys;
        for (size_t i = 0; i < ScreenCanvasController::kSlots; ++i)
            if (i != responsive[0]) decoys.push_back(Panel().drinkNameTextArray[i]->text);
        // Compared as sets, because the decoys may stand in either order. For order 1 the expected
        // names are those of drinks 0 and 2.
        std::set<std::string> expected;
        for (int k = 0; k < 3; ++k)
            if (k != ordered) expected.insert(small.AllDrinks[static_cast<size_t>(k)].drinkName);
        EXPECT_EQ(std::set<std::string>(decoys.begin(), decoys.end()), expected);
        // Only rounds ordering drink 0 are collected. Its two decoys have exactly two orders,
        // while the other orders would add pairs of their own.
        if (ordered == 0) decoyOrders.insert(decoys);
    }
    EXPECT_EQ(orderSlots.size(), 3u);
    EXPECT_EQ(decoyOrders.size(), 2u);
    // The game has been pointing at a local of this test, so it gets the fixture's record back
    // before that local is destroyed.
    GameManager::gameplayData = data;
}

}  // namespace
