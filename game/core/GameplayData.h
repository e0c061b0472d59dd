#pragma once

#include <cstdint>
#include <vector>

#include "game/core/Drink.h"
#include "game/core/Glass.h"
#include "platform/assets/LoadContext.h"

namespace game {

// The single gameplay record of a run: catalogue, glass table and progress.
struct GameplayData {
    std::vector<Glass> Glasses;
    std::vector<Drink> AllDrinks;
    int32_t totalMoney = 0;
    int32_t dailyCustomer = 0;
    int32_t day = 0;
    int32_t extraMoneyPerOrder = 0;
    bool m_FirstOpen = false;

    static void Describe(engine::TypeInfo& t);
    // The catalogue's invariants, checked when the record loads.
    static void Validate(const GameplayData& data, engine::LoadContext& ctx);
};

}  // namespace game
