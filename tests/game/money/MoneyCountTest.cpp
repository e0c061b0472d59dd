/*
 * Plays the bar from an order to the hand-over and then checks the reward that runs on its own:
 * the congratulation text, the earned-money panel, the coins flying out of it and the saved total
 * with its label. Each test sets the day's customers, the extra per order and the starting total
 * before ordering, because the payout is judged against those numbers. With two customers the
 * count ends by calling the next one; with one it leads to the end of the day. State is polled
 * frame by frame, and every wait has a frame limit, so a stalled reward fails instead of hanging.
 */
#include <climits>
#include <string>
#include <vector>

#include "game/core/CanvasController.h"
#include "platform/core/Screen.h"
#include "tests/game/money/MoneyFixture.h"

using game::GameManager;

namespace {

class MoneyCount : public MoneyFixture {};

}  // namespace

TEST_F(MoneyCount, TheCongratulationPopsUpHoldsAndShrinksAwayIntoTheEarnedMoneyPanel) {
    UnlockAll();
    data->dailyCustomer = 2;
    OrderAt(5);
    Serve();
    engine::Node* text = game::CanvasController::Instance->congratzText;
    ASSERT_TRUE(RunUntil([&] { return text->ActiveSelf(); }, 120));
    EXPECT_EQ(text->LocalScale().x, 0.0f);
    const engine::Vec3 start = text->LocalPosition();

    int grow = 0;
    while (text->LocalScale().x < 1 && grow < 60) {
        Frames(1);
        ++grow;
    }
    // At 60 frames a second that is 1/6 per frame, so six frames reach full size; the seventh
    // allows for rounding.
    EXPECT_LE(grow, 7);  // ten scale units a second
    // Something moving the text meanwhile does not keep it from its place next time.
    text->SetLocalPosition(start + engine::Vec3{0, 40, 0});

    // Counting goes on from the growth frames, so the total runs from the text's activation.
    int frames = grow;
    while (text->ActiveSelf() && frames < 300) {
        EXPECT_FALSE(Panel()->ActiveSelf()) << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_TRUE(Panel()->ActiveSelf());  // in the very frame the text went
    // Held until 1.5 s after its activation, then about 0.1 s of shrinking.
    EXPECT_GT(frames, 90);
    // Shrinking at the growing speed takes about six frames; three more are slack.
    EXPECT_LE(frames, 90 + 9);
    EXPECT_EQ(text->LocalPosition().y, start.y);
}

// One coin per dollar, each launched onto a coin at rest, every one landed when the panel
// closes, on small and large screens alike and through long frames; the last launch ends
// the service.
TEST_F(MoneyCount, EveryDollarEarnedLandsInTheMoneyCounter) {
    struct Case {
        int price, extra, width, height;
        float frame = 1.0f / 60;
    };
    // With eleven coins, 11 dollars use each coin once, 12 need one of them again, and 40 go round
    // three times with 7 left over. The single dollar makes the first launch also the last.
    const std::vector<Case> cases = {
        {1, 0, 720, 1280},         {12, 3, 720, 1280},           {8, 3, 720, 1280},
        {9, 3, 720, 1280},         {37, 3, 720, 1280},           {12, 3, 1440, 3200},
        {37, 3, 2160, 3840},       {20, 3, 1920, 1080},          {9, 3, 720, 1280, 0.2f},
        {37, 3, 1440, 3200, 0.2f}, {20, 3, 720, 1280, 1.0f / 3},
    };
    for (const Case& c : cases) {
        const int earned = c.price + c.extra;
        SCOPED_TRACE(std::to_string(earned) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + ", frames of " + std::to_string(c.frame) + " s");
        // All cases share one bar, so whatever the previous payout changed is set again here.
        UnlockAll();
        data->dailyCustomer = 2;
        data->extraMoneyPerOrder = c.extra;
        data->totalMoney = 100;
        engine::Screen::Of(*engine).SetSize(c.width, c.height);
        OrderAt(c.price);
        Serve();
        ASSERT_TRUE(WaitForPanel());
        engine::Node* amount = &Money().earnedMoneyText->GetNode();
        engine::Node* next = GameManager::Instance->customers[0];
        ASSERT_TRUE(RunUntil([&] { return amount->ActiveSelf(); }, 60));
        EXPECT_EQ(Money().earnedMoneyText->text, std::to_string(earned) + "$");
        EXPECT_EQ(CoinsInFlight(), 0u);

        int launches = 0;
        int framesToFirst = 0;
        for (int frame = 0; Panel()->ActiveSelf() && frame < 60 * 10; ++frame) {
            // Read before the frame runs: a launch changes the counter, the index and the coin's
            // active state, so afterwards the coin used could not be told.
            const int left = Money().totalMoneyWillFly;
            const size_t index = static_cast<size_t>(Money().moneyChildIndex);
            const bool wasResting = !Coin(index)->ActiveSelf();
            const bool nextWasCalled = next->ActiveSelf();
            engine->RunFrame(c.frame);
            if (launches == 0) ++framesToFirst;
            if (Money().totalMoneyWillFly == left) continue;
            ++launches;
            EXPECT_TRUE(wasResting) << "launch " << launches << " onto coin " << index;
            EXPECT_TRUE(Coin(index)->ActiveSelf());
            const bool last = launches == earned;
            // True on both sides only in the frame of the last launch: a customer called earlier,
            // or not at all, fails.
            EXPECT_EQ(next->ActiveSelf() && !nextWasCalled, last) << launches;
            EXPECT_EQ(amount->ActiveSelf(), !last);
            if (!last) {
                EXPECT_EQ(Money().earnedMoneyText->text, std::to_string(earned - launches) + "$");
            }
        }
        // The first launch one interval after the slide-in.
        EXPECT_LE(static_cast<float>(framesToFirst - 1) * c.frame, 0.1f);
        // A frame adds one launch however far the counter fell, so two coins sent in one frame
        // would leave this short.
        EXPECT_EQ(launches, earned);
        EXPECT_EQ(data->totalMoney, 100 + earned);
        EXPECT_EQ(MoneyLabel(), std::to_string(100 + earned) + "$");
        EXPECT_EQ(CoinsInFlight(), 0u);
        EXPECT_TRUE(game::EarnedMoneyController::m_Disable);
    }
}

TEST_F(MoneyCount, CoinsOnTheirWayWhenTheNextDayLoadsStillCount) {
    UnlockAll();
    data->dailyCustomer = 1;
    data->extraMoneyPerOrder = 3;
    data->totalMoney = 40;
    OrderAt(12);
    Serve();
    ASSERT_TRUE(WaitForPanel());
    ASSERT_TRUE(RunUntil([&] { return game::CanvasController::endDayObject->ActiveSelf(); }));
    // Without coins still in the air, the tap below would prove nothing about unfinished payouts.
    ASSERT_GT(CoinsInFlight(), 0u);
    engine::UiDriver ui(*engine);
    ASSERT_TRUE(ui.Tap("Canvas/Overlay/DayEndPanel/Card/NextDayButton"));
    Frames(1);
    EXPECT_EQ(data->totalMoney, 40 + 15);
    EXPECT_EQ(MoneyLabel(), "55$");
}

TEST_F(MoneyCount, TheMoneyCounterStopsAtItsLargestValue) {
    UnlockAll();
    data->dailyCustomer = 2;
    data->extraMoneyPerOrder = 3;
    // Five dollars are earned (2 + 3) but only two fit. The other three must leave the total at
    // INT_MAX, since going past it would overflow a signed int.
    data->totalMoney = INT_MAX - 2;
    OrderAt(2);
    Serve();
    ASSERT_TRUE(WaitForPanel());
    ASSERT_TRUE(RunUntil([&] { return !Panel()->ActiveSelf(); }));
    EXPECT_EQ(data->totalMoney, INT_MAX);
    EXPECT_EQ(MoneyLabel(), std::to_string(INT_MAX) + "$");
}

// Twelve dollars: the last coin is coin 0 again, launched just after coin 10. A long frame
// (a stalled tab) then brings both to the counter in the same frame.
TEST_F(MoneyCount, CoinsLandingInTheSameLongFrameAsTheLastOneAllCount) {
    UnlockAll();
    data->dailyCustomer = 2;
    data->extraMoneyPerOrder = 3;
    data->totalMoney = 0;
    OrderAt(9);
    Serve();
    ASSERT_TRUE(WaitForPanel());
    // Zero left to fly means the last coin was launched, not that it landed.
    ASSERT_TRUE(RunUntil([&] { return Money().totalMoneyWillFly == 0; }, 300));
    ASSERT_TRUE(Coin(0)->ActiveSelf());
    ASSERT_TRUE(Coin(10)->ActiveSelf());
    engine->RunFrame(1.0f / 3);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(CoinsInFlight(), 0u);
    // Closing the panel on the last coin before coin 10 was counted would give 11.
    EXPECT_EQ(data->totalMoney, 12);
}
