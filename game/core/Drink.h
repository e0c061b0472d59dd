#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
class Template;
}  // namespace engine

namespace game {

// A catalogue entry, addressed everywhere by its index in GameplayData::AllDrinks.
struct Drink {
    std::string drinkName;
    int32_t sipiciesID = 0;  // 0 one-shot, 1 two-shot, 2 three-shot
    int32_t drinkID = 0;     // bottle and colour index at the one-shot station
    int32_t indexInList = 0;
    int32_t drinkPrice = 0;
    int32_t glassID = 0;
    std::vector<int32_t> allDrinks;  // bottles to pour, last element first
    // Three-shot drinks: the tonic is poured into the glass after the mixer's drain.
    bool tonic = false;
    bool locked = false;
    int32_t procces = 0;                       // unlock progress in percent
    std::string Icon;                          // sprite name shown on the order panel
    const engine::Template* prefab = nullptr;  // drink model cloned by the unlock clip

    static void Describe(engine::TypeInfo& t);
};

}  // namespace game
