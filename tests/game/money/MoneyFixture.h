#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/core/GameManager.h"
#include "game/payment/EarnedMoneyController.h"
#include "game/payment/FlyingMoneyController.h"
#include "platform/core/Node.h"
#include "platform/driver/UiDriver.h"
#include "platform/ui/RichText.h"
#include "tests/support/BarFixture.h"

// The real bar with a customer at the counter whose drink is handed over the way the
// station that completes it does; the reward then runs on its own.
class MoneyFixture : public BarFixture {
protected:
    // Every drink orderable except those the test locks.
    void UnlockAll() {
        for (game::Drink& d : data->AllDrinks)
            d.locked = false;
    }
    // Starts the day and waits for the first order; the order then costs `price`.
    void OrderAt(int price) {
        StartDay();
        ASSERT_TRUE(
            RunUntil([] { return game::GameManager::currentCustomer->sipiciesID >= 0; }, 60 * 30));
        game::GameManager::currentCustomer->drinkPrice = price;
    }
    // The drink is made at its station the way a player makes it, up to the hand-over.
    void Serve() { ASSERT_TRUE(MakeTheDrink()); }

    engine::Node* Panel() const { return game::GameManager::Instance->earnedMoneyIcon; }
    game::EarnedMoneyController& Money() const {
        return *Panel()->GetComponent<game::EarnedMoneyController>();
    }
    engine::Node* Coin(size_t i) const { return Panel()->Child(1)->Child(i); }
    size_t CoinsInFlight() const {
        size_t n = 0;
        for (size_t i = 0; i < Panel()->Child(1)->ChildCount(); ++i)
            n += Coin(i)->ActiveSelf() ? 1 : 0;
        return n;
    }
    bool WaitForPanel() {
        return RunUntil([&] { return Panel()->ActiveSelf(); }, 60 * 5);
    }
    std::string MoneyLabel() const { return game::GameManager::Instance->totalmoneyText->text; }
};
