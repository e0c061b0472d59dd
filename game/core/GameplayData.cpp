#include "game/core/GameplayData.h"

#include "platform/assets/Assets.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeInfo.h"

namespace game {

namespace {

// The stations' templates by drink kind: one-shot drinks pour bottle drinkID of the first,
// mixed drinks the bottles of their lists from the others.
constexpr const char* kStations[] = {"Stations/OneShot", "Stations/TwoShot", "Stations/ThreeShot"};

const nlohmann::json& ChildrenOf(const nlohmann::json& node) {
    static const nlohmann::json kNone = nlohmann::json::array();
    const auto children = node.find("children");
    return children != node.end() && children->is_array() ? *children : kNone;
}

// The station's child 1 is its bottle row, one child per bottle; the asset store keeps the
// template once loaded.
int32_t BottleCount(const char* stationTemplate, engine::LoadContext& ctx) {
    const engine::Template* station = ctx.GetAssets().Load<engine::Template>(stationTemplate);
    const nlohmann::json& children = ChildrenOf(station->NodeDescription());
    return children.size() > 1 ? static_cast<int32_t>(ChildrenOf(children[1]).size()) : 0;
}

}  // namespace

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
    if (drink.tonic && drink.sipiciesID != 2)
        fail("tonic", "only the three-shot station pours a tonic");
    if (drink.drinkPrice < 0) fail("drinkPrice", "must not be negative");
    const char* station = kStations[drink.sipiciesID];
    const int32_t row = BottleCount(station, ctx);
    if (drink.sipiciesID == 0 && (drink.drinkID < 0 || drink.drinkID >= row))
        fail("drinkID", "must be one of the " + std::to_string(row) +
                            " bottles of the one-shot station (" + station + ")");
    for (int32_t bottle : drink.sipiciesID != 0 ? drink.allDrinks : std::vector<int32_t>{})
        if (bottle < 0 || bottle >= row)
            fail("allDrinks", "bottle " + std::to_string(bottle) + " is not one of the " +
                                  std::to_string(row) + " bottles of the station (" + station +
                                  ")");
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
