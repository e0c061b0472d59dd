#include "game/core/GameplayData.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void GameplayData::Describe(engine::TypeInfo& t) {
    t.Field("Glasses", &GameplayData::Glasses);
    t.Field("AllDrinks", &GameplayData::AllDrinks);
    t.Field("totalMoney", &GameplayData::totalMoney);
    t.Field("dailyCustomer", &GameplayData::dailyCustomer);
    t.Field("day", &GameplayData::day);
    t.Field("extraMoneyPerOrder", &GameplayData::extraMoneyPerOrder);
    t.Field("m_FirstOpen", &GameplayData::m_FirstOpen);
}

static void ValidateDrink(const GameplayData& data, size_t i, engine::LoadContext& ctx) {
    const Drink& drink = data.AllDrinks[i];
    engine::ScopedPath at(ctx, i);
    auto fail = [&](const char* field, const std::string& why) {
        engine::ScopedPath in(ctx, field);
        ctx.Fail("drink '" + drink.drinkName + "': " + why);
    };
    if (drink.indexInList != static_cast<int32_t>(i))
        fail("indexInList", "must equal its index " + std::to_string(i));
    if (drink.sipiciesID < 0 || drink.sipiciesID > 2) fail("sipiciesID", "must be 0, 1 or 2");
    if (drink.glassID < 0 || drink.glassID > 4 ||
        drink.glassID >= static_cast<int32_t>(data.Glasses.size()))
        fail("glassID", "must be 0 to 4 with an entry in Glasses");
    if (drink.sipiciesID != 0 && drink.allDrinks.empty())
        fail("allDrinks", "a mixed drink needs its bottles");
    if (drink.drinkPrice < 0) fail("drinkPrice", "must not be negative");
}

void GameplayData::Validate(const GameplayData& data, engine::LoadContext& ctx) {
    engine::ScopedPath at(ctx, "AllDrinks");
    // The order panel draws two decoys distinct from the order: fewer would never finish.
    if (data.AllDrinks.size() < 3) ctx.Fail("the catalogue needs at least three drinks");
    // An unlock index of 0 means "nothing to unlock", so entry 0 could never progress.
    if (data.AllDrinks[0].locked) {
        engine::ScopedPath first(ctx, size_t{0});
        ctx.Fail("drink '" + data.AllDrinks[0].drinkName + "': the first drink must be unlocked");
    }
    for (size_t i = 0; i < data.AllDrinks.size(); ++i)
        ValidateDrink(data, i, ctx);
}

}  // namespace game
