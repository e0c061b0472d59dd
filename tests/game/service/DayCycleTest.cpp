#include <climits>
#include <filesystem>
#include <numeric>
#include <vector>

#include "game/core/CanvasController.h"
#include "game/core/CostumerController.h"
#include "game/core/DayEndController.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/BottleRotator.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/animation/CharacterStateMachine.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/support/BarFixture.h"

using game::GameManager;

namespace {

class DayCycle : public BarFixture {
protected:
    // Every drink orderable, so that no service shows the unlock panel.
    void UnlockAll() {
        for (game::Drink& d : data->AllDrinks)
            d.locked = false;
    }
    bool WaitForOrder() {
        return RunUntil([] { return GameManager::currentCustomer->sipiciesID >= 0; });
    }
    // The index in `customers` of the one customer who is ordering.
    int OrderingCustomer() const {
        int found = -1;
        const auto& all = GameManager::Instance->customers;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->GetComponent<engine::CharacterStateMachine>()->CurrentState() == "Order") {
                if (found >= 0) return -2;
                found = static_cast<int>(i);
            }
        return found;
    }
    // The order is made at its station the way a player makes it; the last coin's launch then
    // ends the service, which takes the glass back from the customer.
    void ServeAndCount() {
        ASSERT_TRUE(MakeTheDrink());
        engine::Node* glass = GameManager::glass;
        ASSERT_TRUE(RunUntil([glass] { return !glass->ActiveSelf(); }, 60 * 10));
        GameManager::currentCustomer->sipiciesID = -1;  // to see the next order come
    }
};

}  // namespace

TEST_F(DayCycle, DayAndMoneyLabels) {
    struct Case {
        int day, money;
        const char *dayText, *moneyText;
    };
    for (Case c : {Case{1, 0, "01", "0$"}, Case{9, 1500, "09", "1500$"}, Case{10, 7, "10", "7$"},
                   Case{123, 42, "123", "42$"},
                   // Out of the game's range (a damaged save): shown as they are, sign first.
                   Case{0, -1, "00", "-1$"}, Case{-5, -50, "-05", "-50$"},
                   Case{INT32_MIN, INT32_MIN, "-2147483648", "-2147483648$"},
                   Case{INT32_MAX, INT32_MAX, "2147483647", "2147483647$"}}) {
        SCOPED_TRACE(c.day);
        data->day = c.day;
        data->totalMoney = c.money;
        StartDay();
        EXPECT_EQ(GameManager::Instance->currentDayText->text, c.dayText);
        EXPECT_EQ(GameManager::Instance->totalmoneyText->text, c.moneyText);
    }
}

TEST_F(DayCycle, CustomersComeFromTheEndOfTheArrayAndTheIncomeAddsUp) {
    UnlockAll();
    data->dailyCustomer = 3;
    StartDay();
    std::vector<int> served;
    int expectedIncome = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WaitForOrder());
        Frames(1);
        served.push_back(OrderingCustomer());
        expectedIncome += GameManager::currentCustomer->drinkPrice + data->extraMoneyPerOrder;
        ServeAndCount();
        EXPECT_EQ(GameManager::totalDailyIncome, expectedIncome);
    }
    EXPECT_EQ(served, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(GameManager::remainingCustomers, 0);
}

TEST_F(DayCycle, NoUnlockSendsTheCustomerAwayAndCallsTheNextAtOnce) {
    for (bool onlyFirstLocked : {false, true}) {
        SCOPED_TRACE(onlyFirstLocked);
        UnlockAll();
        data->AllDrinks[0].locked = onlyFirstLocked;
        data->dailyCustomer = 2;
        StartDay();
        ASSERT_TRUE(WaitForOrder());
        ServeAndCount();
        EXPECT_EQ(GameManager::drinkToUnlock, onlyFirstLocked ? 0 : -1);
        EXPECT_TRUE(GameManager::Instance->customers[0]->ActiveSelf());
        auto* leaving =
            GameManager::Instance->customers[1]->GetComponent<engine::CharacterStateMachine>();
        EXPECT_TRUE(RunUntil([&] { return leaving->CurrentState() == "Walk"; }, 60));
        ASSERT_TRUE(RunUntil([] { return !GameManager::Instance->customers[1]->ActiveSelf(); }));
        EXPECT_LE(GameManager::Instance->customers[1]->WorldPosition().x, -5.0f);
    }
}

// A saved day at the largest count stays there: the panel and the count agree.
TEST_F(DayCycle, TheDayEndPanelOpensTwoFrameEndsAfterTheLastServiceThenTheDayAdvances) {
    struct Case {
        int32_t day, nextDay;
        const char* shown;
    };
    for (Case c : {Case{8, 9, "09"}, Case{INT32_MAX, INT32_MAX, "2147483647"}}) {
        SCOPED_TRACE(c.day);
        UnlockAll();
        data->dailyCustomer = 1;
        data->day = c.day;
        StartDay();
        ASSERT_TRUE(WaitForOrder());
        ServeAndCount();
        // The service ended in the frame just run: its end is the first frame end.
        engine::Node* panel = game::CanvasController::endDayObject;
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(data->day, c.day);
        Frames(1);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(panel->GetComponent<game::DayEndController>()->nextDayAgentaText->text, c.shown);
        EXPECT_EQ(data->day, c.nextDay);
    }
}

TEST_F(DayCycle, PlayButtonStartsTheFirstDayAndTheNextDaySkipsIt) {
    UnlockAll();
    data->m_FirstOpen = true;
    data->dailyCustomer = 1;
    StartDay();
    engine::UiDriver ui(*engine);
    EXPECT_FALSE(GameManager::Instance->customers[0]->ActiveSelf());
    ASSERT_TRUE(ui.Tap("Canvas/Overlay/PlayButtonPanel/PlayButton"));
    EXPECT_TRUE(GameManager::Instance->customers[0]->ActiveSelf());
    EXPECT_FALSE(game::CanvasController::Instance->playButton->ActiveSelf());
    EXPECT_FALSE(game::CanvasController::Instance->playButton->Parent()->ActiveSelf());

    ASSERT_TRUE(WaitForOrder());
    ServeAndCount();
    Frames(2);
    ASSERT_TRUE(ui.Tap("Canvas/Overlay/DayEndPanel/Card/NextDayButton"));
    Frames(2);  // the reload, then the new bar's first frame
    EXPECT_FALSE(data->m_FirstOpen);
    EXPECT_FALSE(game::CanvasController::Instance->playButton->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance->customers[0]->ActiveSelf());
}

// The tilt control lies over the whole bar until its first-frame step hides it: a tap while
// the bar loads reaches the bar only after that step, so it finds the control gone.
TEST_F(DayCycle, ATapDuringTheBarsFirstFrameFindsTheTiltControlHidden) {
    engine->LoadSceneNow(1);
    const engine::Vec2 middle = engine::Screen::Of(*engine).Size() * 0.5f;
    engine::Graphic* hit = engine::PointerRouter::Of(*engine).Raycast(middle);
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(&hit->GetNode(), &game::BottleRotator::Instance->GetNode());
    engine::UiDriver(*engine).Tap(middle);
    EXPECT_FALSE(game::BottleRotator::Instance->GetNode().ActiveSelf());
    EXPECT_TRUE(GameManager::Instance->customers.back()->ActiveSelf());
}

// A second tap on the next-day button lands in the new bar's first frame.
TEST_F(DayCycle, AQuickSecondTapOnTheNextDayButtonStartsTheDayOnce) {
    UnlockAll();
    data->dailyCustomer = 1;
    data->day = 4;
    StartDay();
    ASSERT_TRUE(WaitForOrder());
    ServeAndCount();
    Frames(2);
    engine::UiDriver ui(*engine);
    const std::optional<engine::Rect> button =
        ui.ScreenRect("Canvas/Overlay/DayEndPanel/Card/NextDayButton");
    ASSERT_TRUE(button.has_value());
    ui.Tap(button->Center());
    ui.Tap(button->Center());
    EXPECT_EQ(data->day, 5);
    EXPECT_FALSE(game::BottleRotator::Instance->GetNode().ActiveSelf());
    EXPECT_FALSE(game::CanvasController::endDayObject->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance->customers[0]->ActiveSelf());
}

// The hand-over's waits: the glass reaches the customer at 0.7 s, the congratulation comes
// 0.3 s later, and 0.2 s after it the station leaves and the service is counted.
TEST_F(DayCycle, TheHandOverWaitsBetweenItsSteps) {
    data->dailyCustomer = 1;  // the authored unlocks: one-shot drinks only
    StartDay();
    ASSERT_TRUE(WaitForOrder());
    ASSERT_EQ(GameManager::currentCustomer->sipiciesID, 0);
    engine::Node& station = game::OneShotDrinkCounter::Instance->GetNode();
    const engine::Vec3 atCounter = station.WorldPosition();
    engine::Node* glass =
        GameManager::glasses[static_cast<size_t>(GameManager::currentCustomer->glassID)];
    engine::Node* congratz = game::CanvasController::Instance->congratzText;
    const int income = GameManager::currentCustomer->drinkPrice + data->extraMoneyPerOrder;
    GameManager::glass = glass;
    GameManager::ServeDrink();  // what the station does when the drink is complete

    struct Step {
        int frame;  // frames since the serve, at 60 a second
        bool handedOver, congratulated, counted;
    };
    int done = 0;
    for (Step s :
         {Step{40, false, false, false}, Step{44, true, false, false}, Step{58, true, false, false},
          Step{62, true, true, false}, Step{70, true, true, false}, Step{74, true, true, true}}) {
        SCOPED_TRACE(s.frame);
        Frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(glass->Parent() == nullptr, s.handedOver);
        if (s.handedOver) {
            const engine::Vec3 p = glass->WorldPosition();
            EXPECT_NEAR(p.x, 1.5f, 1e-4f);
            EXPECT_NEAR(p.y, 1.2f, 1e-4f);
            EXPECT_NEAR(p.z, 4.083f, 1e-4f);
        }
        EXPECT_EQ(congratz->ActiveSelf(), s.congratulated);
        EXPECT_NEAR(station.WorldPosition().z, atCounter.z - (s.counted ? 10.0f : 0.0f), 1e-4f);
        EXPECT_EQ(GameManager::remainingCustomers, s.counted ? 0 : 1);
        EXPECT_EQ(GameManager::totalDailyIncome, s.counted ? income : 0);
    }
    // The customer, still ordering, receives once its order clip is done.
    auto* customer =
        GameManager::Instance->customers[0]->GetComponent<engine::CharacterStateMachine>();
    EXPECT_TRUE(RunUntil([&] { return customer->CurrentState() == "Receive"; }, 600));
}

TEST_F(DayCycle, SettingOutAGlassResetsItAndRemovesTheIceOfAnEarlierService) {
    StartDay();
    game::CurrentCostumer& order = *GameManager::currentCustomer;
    order.sipiciesID = 0;
    order.glassID = 2;
    engine::Node* glass = GameManager::glasses[2];
    glass->Child(0)->SetLocalPosition({0, 0, 0});
    glass->Child(3)->SetActive(true);
    for (int i = 0; i < 3; ++i)
        engine->CreateNode("IceCube", glass);
    GameManager::SetDrinkCounter();
    Frames(1);
    engine::Node& station = game::OneShotDrinkCounter::Instance->GetNode();
    EXPECT_EQ(glass->Parent(), station.Child(2));
    EXPECT_TRUE(glass->ActiveSelf());
    EXPECT_EQ(glass->ChildCount(), 4u);
    EXPECT_FLOAT_EQ(glass->Child(0)->LocalPosition().y, data->Glasses[2].minLiquidMaskerPosY);
    EXPECT_FALSE(glass->Child(3)->ActiveSelf());
    engine::Vec3 p = station.WorldPosition();
    EXPECT_NEAR(p.x, -2.353f, 1e-4f);
    EXPECT_NEAR(p.z, 4.098f, 1e-4f);
}

TEST_F(DayCycle, SavesOnQuitAndOnPauseTrueOnly) {
    StartDay();
    engine->SendPause(false);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    engine->SendPause(true);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    std::filesystem::remove(SavePath());
    engine->SendQuit();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(DayCycle, ASavedDayWithoutCustomersStillHasOne) {
    for (int saved : {0, -3}) {
        SCOPED_TRACE(saved);
        data->dailyCustomer = saved;
        StartDay();
        ASSERT_EQ(GameManager::Instance->customers.size(), 1u);
        EXPECT_TRUE(GameManager::Instance->customers[0]->ActiveSelf());
    }
}
