/*
 * Builds an order record from its values; the name and the bottle list are taken by value and
 * moved in, which spares a second copy.
 */
#include "game/core/CurrentCostumer.h"

#include <utility>

namespace game {

CurrentCostumer::CurrentCostumer(int32_t _sipiciesID, int32_t _drinkID, int32_t _drinkPrice,
                                 std::string _drinkName, std::vector<int32_t> _allDrinks,
                                 int32_t _GlassID, int32_t _index)
    : sipiciesID(_sipiciesID),
      drinkID(_drinkID),
      drinkPrice(_drinkPrice),
      glassID(_GlassID),
      drinkIndexInList(_index),
      drinkName(std::move(_drinkName)),
      allDrinks(std::move(_allDrinks)) {}

}  // namespace game
