#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The order of the customer at the counter. One record per day, overwritten by each order.
class CurrentCostumer {
public:
    CurrentCostumer(int32_t _sipiciesID, int32_t _drinkID, int32_t _drinkPrice,
                    std::string _drinkName, std::vector<int32_t> _allDrinks, int32_t _GlassID,
                    int32_t _index);

    int32_t sipiciesID;
    int32_t drinkID;
    int32_t drinkPrice;
    int32_t glassID;
    int32_t drinkIndexInList;
    std::string drinkName;
    std::vector<int32_t> allDrinks;
};

}  // namespace game
