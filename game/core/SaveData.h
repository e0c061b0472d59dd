#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

struct GameplayData;

// The progress kept in the save file, members in file order. An array read from a file
// may be null (nullopt); one built from the gameplay data never is.
struct SaveData {
    std::optional<std::vector<int32_t>> drinksLockData;    // 1 locked, 2 unlocked
    std::optional<std::vector<int32_t>> drinkProccesData;  // each drink's procces
    int32_t day = 0;
    int32_t dailyCustomer = 0;
    int32_t totalMoney = 0;

    SaveData() = default;
    explicit SaveData(const GameplayData& _data);

    bool operator==(const SaveData&) const = default;
};

}  // namespace game
