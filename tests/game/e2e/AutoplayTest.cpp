#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/core/SaveData.h"
#include "game/core/SaveSystem.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/math/Random.h"
#include "platform/ui/Button.h"
#include "tests/support/BarFixture.h"

namespace {

using autoplay::ServiceRecord;

// A new game in its own save folder, played by the scripted player.
class AutoplayEndToEnd : public BarFixture {
protected:
    RealBarOptions Options() const override { return {.seed = 2024, .newGame = true}; }
    void SetUp() override {
        BarFixture::SetUp();
        // The record the game will play with; no save yet, so it starts as authored.
        start = *data;
    }

    autoplay::PlaySummary Play(int32_t days, autoplay::PlayOptions options = {}) {
        options.days = days;
        options.onService = [this](const ServiceRecord& r) { services.push_back(r); };
        autoplay::ScriptedPlayer player(*engine, std::move(options));
        return player.Play();
    }
    const game::Drink* DrinkNamed(const std::string& name) const {
        for (const game::Drink& drink : data->AllDrinks)
            if (drink.drinkName == name) return &drink;
        return nullptr;
    }
    static int32_t ProccesSum(const std::vector<game::Drink>& drinks) {
        return std::accumulate(drinks.begin(), drinks.end(), 0,
                               [](int32_t sum, const game::Drink& d) { return sum + d.procces; });
    }

    // The progress the services can add: 25 each until every locked drink is at 100.
    int32_t ProgressOf(int32_t served) const {
        int32_t open = 0;
        for (const game::Drink& d : start.AllDrinks)
            if (d.locked) open += 100 - d.procces;
        return std::min(25 * served, open);
    }

    // Every service line, the summary, the record and the save agree with `days` days played
    // from the authored start.
    void ExpectPlayAddsUp(const autoplay::PlaySummary& summary, int32_t days) {
        const int32_t perDay = start.dailyCustomer;
        ASSERT_EQ(summary.days, days);
        ASSERT_EQ(summary.served, days * perDay);
        ASSERT_EQ(services.size(), static_cast<size_t>(days * perDay));
        int64_t income = 0;
        int32_t money = start.totalMoney;
        for (size_t i = 0; i < services.size(); ++i) {
            const ServiceRecord& s = services[i];
            SCOPED_TRACE("service " + std::to_string(i) + ": " + autoplay::ServiceJson(s));
            const game::Drink* drink = DrinkNamed(s.drink);
            ASSERT_NE(drink, nullptr);
            EXPECT_EQ(s.kind, drink->sipiciesID);
            // The player aims the lemon for the best rating.
            EXPECT_EQ(s.garnish, s.kind == 1 ? "PERFECT" : "");
            EXPECT_EQ(s.price, drink->drinkPrice);
            // Every dollar of the order reaches the money counter before the service ends.
            EXPECT_EQ(s.earned, s.price + start.extraMoneyPerOrder);
            money += s.earned;
            EXPECT_EQ(s.totalMoney, money);
            income += s.price + start.extraMoneyPerOrder;
            // The day's customers come from the end of their list to its start.
            EXPECT_EQ(s.day, start.day + static_cast<int32_t>(i) / perDay);
            EXPECT_EQ(s.customer, perDay - 1 - static_cast<int32_t>(i) % perDay);
        }
        EXPECT_EQ(summary.income, income);
        EXPECT_EQ(summary.totalMoney, start.totalMoney + income);
        EXPECT_EQ(summary.frames, engine->Clock().FrameCount());

        EXPECT_EQ(data->totalMoney, start.totalMoney + income);
        EXPECT_EQ(data->day, start.day + days);
        EXPECT_FALSE(data->m_FirstOpen);
        // Each service advances one locked drink by 25; a drink at 100 is unlocked.
        EXPECT_EQ(ProccesSum(data->AllDrinks),
                  ProccesSum(start.AllDrinks) + ProgressOf(summary.served));
        for (size_t i = 0; i < data->AllDrinks.size(); ++i) {
            const game::Drink& now = data->AllDrinks[i];
            SCOPED_TRACE(now.drinkName);
            EXPECT_EQ((now.procces - start.AllDrinks[i].procces) % 25, 0);
            EXPECT_LE(now.procces, 100);
            EXPECT_EQ(now.locked, start.AllDrinks[i].locked && now.procces < 100);
        }

        std::string reason;
        std::optional<game::SaveData> save = game::SaveSystem::ReadFile(SavePath(), reason);
        ASSERT_TRUE(save.has_value()) << reason;
        EXPECT_EQ(*save, game::SaveData(*data));
        EXPECT_EQ(save->totalMoney, start.totalMoney + income);
        EXPECT_EQ(save->day, start.day + days);
        EXPECT_EQ(save->dailyCustomer, perDay);
    }
    int Served(int32_t kind) const {
        return static_cast<int>(
            std::count_if(services.begin(), services.end(),
                          [&](const ServiceRecord& s) { return s.kind == kind; }));
    }

    game::GameplayData start;
    std::vector<ServiceRecord> services;
};

// Four days from a new game with the mojito on the menu, so that two-shot orders come
// whatever the draws: every drink is made at its station.
TEST_F(AutoplayEndToEnd, FourDaysWithTwoShotOrdersAddUpInMoneyDaysUnlocksAndTheSave) {
    constexpr int32_t kDays = 4;
    data->AllDrinks.at(3).locked = false;
    ASSERT_EQ(data->AllDrinks[3].sipiciesID, 1);
    start = *data;
    const autoplay::PlaySummary summary = Play(kDays);
    engine->SendQuit();  // closing the game writes the save
    ExpectPlayAddsUp(summary, kDays);
    EXPECT_GT(Served(1), 0);
}

// Thirty days from a new game: every drink of the catalogue gets unlocked and made at its
// station by the player's hands, and everything adds up.
class ThirtyDays : public AutoplayEndToEnd, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(ThirtyDays, UnlockAndMakeEveryDrink) {
    constexpr int32_t kDays = 30;
    engine::Random::Shared().Seed(GetParam());
    const autoplay::PlaySummary summary = Play(kDays);
    engine->SendQuit();
    ExpectPlayAddsUp(summary, kDays);
    for (const game::Drink& drink : data->AllDrinks) {
        SCOPED_TRACE(drink.drinkName);
        EXPECT_FALSE(drink.locked);
        EXPECT_TRUE(std::any_of(services.begin(), services.end(), [&](const ServiceRecord& s) {
            return s.drink == drink.drinkName;
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ThirtyDays, ::testing::Values(3u, 11u, 2026u));

TEST_F(AutoplayEndToEnd, AStepThatNeverComesStopsThePlayNamingIt) {
    autoplay::PlayOptions options;
    // The card's clip is what lets the player swipe; without it the payment cannot go on.
    options.onStep = [this](std::string_view step) {
        if (step != "payment") return;
        engine->FindNode("CardTerminal/CreditCard")->GetComponent<engine::ClipPlayer>()->Stop();
    };
    try {
        Play(1, std::move(options));
        FAIL() << "the play went on without the card";
    } catch (const autoplay::StuckError& error) {
        EXPECT_EQ(error.Step(), "payment");
        EXPECT_NE(std::string(error.what()).find("card"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(services.empty());
}

// A damaged or edited save may hold a day below 1 and any amount of money: the player reads
// the labels as they are shown, and the money still adds up coin by coin.
TEST_F(AutoplayEndToEnd, OutOfRangeDayAndMoneyReadExactlyAndAddUp) {
    struct Case {
        int32_t day;
        int32_t money;
    };
    for (Case c : {Case{-5, -50}, Case{0, -1}, Case{12, 1'500'000'000}}) {
        SCOPED_TRACE(std::to_string(c.day) + " / " + std::to_string(c.money));
        Restart();
        services.clear();
        data->day = c.day;
        data->totalMoney = c.money;
        data->dailyCustomer = 2;
        const autoplay::PlaySummary summary = Play(1);
        ASSERT_EQ(services.size(), 2u);
        int64_t money = c.money;
        for (const ServiceRecord& s : services) {
            EXPECT_EQ(s.day, c.day);
            EXPECT_EQ(s.earned, s.price + data->extraMoneyPerOrder);
            money += s.earned;
            EXPECT_EQ(s.totalMoney, money);
        }
        EXPECT_EQ(summary.totalMoney, money);
        EXPECT_EQ(data->totalMoney, money);
        EXPECT_EQ(data->day, c.day + 1);
    }
}

// A button on the screen that a press cannot act on would leave the player tapping at
// nothing: at every step of a day, each live button has an operation bound to it.
TEST_F(AutoplayEndToEnd, EveryButtonShownAtEachStepDoesSomething) {
    std::set<std::string> steps;
    autoplay::PlayOptions options;
    options.onStep = [&](std::string_view step) {
        steps.insert(std::string(step));
        for (engine::Component* component : engine->LiveOrder()) {
            const auto* button = dynamic_cast<engine::Button*>(component);
            if (!button || !button->interactable) continue;
            EXPECT_FALSE(button->onClick.empty()) << button->GetNode().Path() << " at " << step;
        }
    };
    Play(1, std::move(options));
    EXPECT_TRUE(steps.count("unlock"));
}

}  // namespace
