#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayData.h"
#include "platform/assets/Assets.h"
#include "tests/support/TempAssets.h"

namespace {

// A small catalogue beside a one-shot station of two bottles.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("resources/Stations/OneShot.json", R"({"name": "OneShot", "children": [
            {"name": "Model"},
            {"name": "Bottles", "children": [{"name": "GinBottle"}, {"name": "RumBottle"}]},
            {"name": "GlassHolder"}]})");
    }

    // Loads a catalogue whose third drink is a one-shot drink with this drinkID.
    std::string LoadWithThirdDrinkID(int drinkID) {
        auto drink = [](const char* name, int index, int id) {
            return std::string(R"({"drinkName": ")") + name + R"(", "sipiciesID": 0, "drinkID": )" +
                   std::to_string(id) + R"(, "indexInList": )" + std::to_string(index) +
                   R"(, "drinkPrice": 5, "glassID": 0, "allDrinks": [], "locked": false})";
        };
        assets.Write("resources/NewGameplayData.json",
                     R"({"Glasses": [{"minLiquidMaskerPosY": -0.5}], "AllDrinks": [)" +
                         drink("GIN", 0, 0) + "," + drink("RUM", 1, 1) + "," +
                         drink("SAKE", 2, drinkID) + "]}");
        engine::Assets store(assets.Root());
        try {
            store.Load<game::GameplayData>("NewGameplayData");
        } catch (const engine::LoadError& error) {
            return error.what();
        }
        return "";
    }

    TempAssets assets;
};

}  // namespace

// A one-shot drink pours the station's bottle of its drinkID: one the station lacks would
// crash the bar when ordered, so the catalogue is refused when it loads.
TEST_F(Catalogue, AOneShotDrinkIDOutsideTheStationsBottlesIsRefusedAtLoad) {
    EXPECT_EQ(LoadWithThirdDrinkID(1), "");
    for (int drinkID : {2, -1}) {
        SCOPED_TRACE(drinkID);
        EXPECT_EQ(LoadWithThirdDrinkID(drinkID),
                  "resources/NewGameplayData.json: /AllDrinks/2/drinkID: drink 'SAKE': must be one "
                  "of the 2 bottles of the one-shot station (Stations/OneShot)");
    }
}
