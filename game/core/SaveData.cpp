/*
 * Copies the progress out of a gameplay record into the form that is saved.
 */
#include "game/core/SaveData.h"

#include "game/core/GameplayData.h"

namespace game {

SaveData::SaveData(const GameplayData& _data)
    : drinksLockData(std::vector<int32_t>()),
      drinkProccesData(std::vector<int32_t>()),
      day(_data.day),
      dailyCustomer(_data.dailyCustomer),
      totalMoney(_data.totalMoney) {
    // Both optionals were given empty vectors above, as a default one holds nothing to reserve or
    // append to. Element i of each array belongs to drink i.
    drinksLockData->reserve(_data.AllDrinks.size());
    drinkProccesData->reserve(_data.AllDrinks.size());
    for (const Drink& drink : _data.AllDrinks) {
        drinksLockData->push_back(drink.locked ? 1 : 2);
        drinkProccesData->push_back(drink.procces);
    }
}

}  // namespace game
