#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayData.h"
#include "platform/assets/Assets.h"
#include "tests/support/TempAssets.h"

namespace {

// A small catalogue beside a one-shot station of two bottles, a two-shot one of three and a
// three-shot one of two.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("resources/Stations/OneShot.json", R"({"name": "OneShot", "children": [
            {"name": "Model"},
            {"name": "Bottles", "children": [{"name": "GinBottle"}, {"name": "RumBottle"}]},
            {"name": "GlassHolder"}]})");
        assets.Write("resources/Stations/TwoShot.json", R"({"name": "TwoShot", "children": [
            {"name": "Model"},
            {"name": "Bottles", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
            {"name": "GlassHolder"}]})");
        assets.Write("resources/Stations/ThreeShot.json", R"({"name": "ThreeShot", "children": [
            {"name": "Model"},
            {"name": "Bottles", "children": [{"name": "D"}, {"name": "E"}]}]})");
    }

    // Loads a catalogue whose third drink is a one-shot drink with this drinkID.
    std::string LoadWithThirdDrinkID(int drinkID) {
        return LoadWithThird(R"("sipiciesID": 0, "drinkID": )" + std::to_string(drinkID) +
                             R"(, "allDrinks": [])");
    }
    // Loads a catalogue whose third drink is a two-shot drink of these bottles.
    std::string LoadWithThirdBottles(const std::string& bottles) {
        return LoadWithThird(R"("sipiciesID": 1, "drinkID": 0, "allDrinks": )" + bottles);
    }
    std::string LoadWithThird(const std::string& third) {
        auto drink = [](const char* name, int index, const std::string& kind) {
            return std::string(R"({"drinkName": ")") + name + R"(", )" + kind +
                   R"(, "indexInList": )" + std::to_string(index) +
                   R"(, "drinkPrice": 5, "glassID": 0, "locked": false})";
        };
        const std::string oneShot = R"("sipiciesID": 0, "drinkID": )";
        assets.Write("resources/NewGameplayData.json",
                     R"({"Glasses": [{"minLiquidMaskerPosY": -0.5}], "AllDrinks": [)" +
                         drink("GIN", 0, oneShot + R"(0, "allDrinks": [])") + "," +
                         drink("RUM", 1, oneShot + R"(1, "allDrinks": [])") + "," +
                         drink("SAKE", 2, third) + "]}");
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

// A mixed drink pours the bottles of its list from its station's row: a bottle off the row is
// refused when the catalogue loads, never indexed at play time.
TEST_F(Catalogue, AMixedDrinksBottleOffTheStationsRowIsRefusedAtLoad) {
    EXPECT_EQ(LoadWithThirdBottles("[0, 2]"), "");
    for (const char* bottles : {"[3]", "[1, -1]"}) {
        SCOPED_TRACE(bottles);
        const std::string error = LoadWithThirdBottles(bottles);
        EXPECT_NE(error.find("resources/NewGameplayData.json: /AllDrinks/2/allDrinks: drink "
                             "'SAKE': bottle "),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("is not one of the 3 bottles of the station (Stations/TwoShot)"),
                  std::string::npos)
            << error;
    }
}

// What no station can make is refused when the catalogue loads, naming the drink and the field:
// a three-shot bottle off its own row, an empty list, and a tonic anywhere but the three-shot
// station; a three-shot drink with its tonic loads.
TEST_F(Catalogue, AMixedDrinkNoStationCanMakeIsRefusedAtLoad) {
    EXPECT_EQ(LoadWithThird(R"("sipiciesID": 2, "drinkID": 0, "allDrinks": [1, 0], "tonic": true)"),
              "");
    struct Case {
        const char* third;
        const char* message;
    };
    for (const Case& c :
         {Case{R"("sipiciesID": 2, "drinkID": 0, "allDrinks": [2])",
               "/AllDrinks/2/allDrinks: drink 'SAKE': bottle 2 is not one of the 2 bottles of the "
               "station (Stations/ThreeShot)"},
          Case{R"("sipiciesID": 2, "drinkID": 0, "allDrinks": [])",
               "/AllDrinks/2/allDrinks: drink 'SAKE': a mixed drink needs its bottles"},
          Case{R"("sipiciesID": 1, "drinkID": 0, "allDrinks": [1], "tonic": true)",
               "/AllDrinks/2/tonic: drink 'SAKE': only the three-shot station pours a tonic"}}) {
        SCOPED_TRACE(c.third);
        const std::string error = LoadWithThird(c.third);
        EXPECT_NE(error.find(std::string("resources/NewGameplayData.json: ") + c.message),
                  std::string::npos)
            << error;
    }
}
