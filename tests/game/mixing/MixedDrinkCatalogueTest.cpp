#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayData.h"
#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "tests/support/TempAssets.h"

namespace {

// A catalogue of two one-shot drinks and one mixed drink described by `mixed`.
std::string Catalogue(const std::string& mixed) {
    const std::string oneShot = R"(, "sipiciesID": 0, "drinkID": 0, "drinkPrice": 5, "glassID": 0,
        "allDrinks": [], "locked": false, "procces": 0, "Icon": "", "prefab": null})";
    return R"({"Glasses": [{"minLiquidMaskerPosY": -0.1}], "AllDrinks": [
        {"drinkName": "A", "indexInList": 0)" +
           oneShot + R"(, {"drinkName": "B", "indexInList": 1)" + oneShot +
           R"(, {"drinkName": "MIXED", "indexInList": 2, "drinkID": 0, "drinkPrice": 9,
        "glassID": 0, "locked": true, "procces": 0, "Icon": "", "prefab": null, )" +
           mixed + R"(}],
      "totalMoney": 0, "dailyCustomer": 5, "day": 1, "extraMoneyPerOrder": 3,
      "m_FirstOpen": false})";
}

// The error of loading the catalogue, or "" when it loads.
std::string LoadError(const std::string& mixed) {
    TempAssets assets;
    assets.Write("resources/NewGameplayData.json", Catalogue(mixed));
    engine::Engine engine{{.assetRoot = assets.Root()}};
    try {
        engine.GetAssets().Load<game::GameplayData>("NewGameplayData");
    } catch (const engine::LoadError& error) {
        return error.what();
    }
    return "";
}

// An entry that no station can make is refused when the catalogue loads, naming the drink and
// the field; one the three-shot station makes loads.
TEST(MixedDrinkCatalogue, RefusesEntriesTheStationsCannotMake) {
    EXPECT_EQ(LoadError(R"("sipiciesID": 2, "allDrinks": [6, 0, 5], "tonic": true)"), "");
    struct Case {
        const char* mixed;
        const char* field;
    };
    for (const Case& c : {Case{R"("sipiciesID": 2, "allDrinks": [2, 7])", "allDrinks"},
                          Case{R"("sipiciesID": 2, "allDrinks": [-1])", "allDrinks"},
                          Case{R"("sipiciesID": 1, "allDrinks": [9, 0])", "allDrinks"},
                          Case{R"("sipiciesID": 1, "allDrinks": [1], "tonic": true)", "tonic"},
                          Case{R"("sipiciesID": 2, "allDrinks": [])", "allDrinks"}}) {
        SCOPED_TRACE(c.mixed);
        const std::string error = LoadError(c.mixed);
        EXPECT_NE(error.find("NewGameplayData"), std::string::npos) << error;
        EXPECT_NE(error.find("MIXED"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

}  // namespace
