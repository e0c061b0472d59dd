/*
 * Registers the fields of a catalogue entry under the names by which authored data refers to them;
 * a string changed here has to change in that data too, while a member can be renamed freely.
 */
#include "game/core/Drink.h"

#include "platform/assets/Template.h"
#include "platform/assets/TypeInfo.h"

namespace game {

void Drink::Describe(engine::TypeInfo& t) {
    t.Field("drinkName", &Drink::drinkName);
    t.Field("sipiciesID", &Drink::sipiciesID);
    t.Field("drinkID", &Drink::drinkID);
    t.Field("indexInList", &Drink::indexInList);
    t.Field("drinkPrice", &Drink::drinkPrice);
    t.Field("glassID", &Drink::glassID);
    t.Field("allDrinks", &Drink::allDrinks);
    t.Field("tonic", &Drink::tonic);
    t.Field("locked", &Drink::locked);
    t.Field("procces", &Drink::procces);
    t.Field("Icon", &Drink::Icon);
    t.Field("prefab", &Drink::prefab);
}

}  // namespace game
