#include <gtest/gtest.h>

#include <string>

#include "game/core/GameplayData.h"
#include "game/core/RunState.h"
#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "tests/support/TempAssets.h"

namespace {

// Authored mistakes that would otherwise index past the bottle row at play time: refused
// when their file loads, naming the file and the element.
class TwoShotLoadTest : public ::testing::Test {
protected:
    void TearDown() override { game::RunState::Reset(); }

    template <class F>
    static std::string ErrorOf(F load) {
        try {
            load();
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    // A catalogue of three drinks whose third is a two-shot drink of these bottles.
    std::string CatalogueError(const std::string& bottles) {
        const std::string drink = R"({"drinkName": "D%", "sipiciesID": %k, "indexInList": %i,
            "glassID": 0, "allDrinks": %b})";
        auto entry = [&](int i, int kind, const std::string& list) {
            std::string s = drink;
            s.replace(s.find("%"), 1, std::to_string(i));
            s.replace(s.find("%k"), 2, std::to_string(kind));
            s.replace(s.find("%i"), 2, std::to_string(i));
            s.replace(s.find("%b"), 2, list);
            return s;
        };
        assets.Write("resources/Catalogue.json",
                     R"({"Glasses": [{"minLiquidMaskerPosY": -0.1}], "AllDrinks": [)" +
                         entry(0, 0, "[]") + "," + entry(1, 0, "[]") + "," + entry(2, 1, bottles) +
                         "]}");
        engine::Engine engine({.assetRoot = assets.Root()});
        return ErrorOf([&] { engine.GetAssets().Load<game::GameplayData>("Catalogue"); });
    }
    // A two-shot station of two bottles, the second with these return clip names.
    std::string StationError(const std::string& names, const std::string& secondClips) {
        assets.Write("resources/Clips/Back.json", R"({"length": 0.5, "curves": []})");
        assets.Write("scenes/scenes.json", R"(["Station"])");
        assets.Write("scenes/Station.json", R"({"nodes": [{"name": "TwoShot", "components": [
            {"type": "TwoShotDrinksCounter", "bottlesGoBackAnimNames": )" +
                                                names + R"(}], "children": [{"name": "Model"},
            {"name": "Bottles", "children": [
              {"name": "A", "components": [{"type": "ClipPlayer", "clips": ["Clips/Back"]}]},
              {"name": "B", "components": [{"type": "ClipPlayer", "clips": )" +
                                                secondClips + "}]}]}]}]}");
        engine::Engine engine({.assetRoot = assets.Root()});
        return ErrorOf([&] { engine.LoadSceneNow(0); });
    }

    TempAssets assets;
};

TEST_F(TwoShotLoadTest, CatalogueBottlesMustBeOnTheRow) {
    EXPECT_EQ(CatalogueError("[0, 6]"), "");
    for (const char* bad : {"[7]", "[1, -1]"}) {
        SCOPED_TRACE(bad);
        const std::string error = CatalogueError(bad);
        EXPECT_NE(error.find("Catalogue"), std::string::npos) << error;
        EXPECT_NE(error.find("/AllDrinks/2/allDrinks"), std::string::npos) << error;
        EXPECT_NE(error.find("'D2'"), std::string::npos) << error;
    }
}

TEST_F(TwoShotLoadTest, EveryBottleNeedsAReturnClipItsPlayerHolds) {
    EXPECT_EQ(StationError(R"(["Back", "Back"])", R"(["Clips/Back"])"), "");
    struct Case {
        const char* names;
        const char* clips;
        const char* what;
    };
    const Case cases[] = {
        {R"(["Back"])", R"(["Clips/Back"])", "bottle 1 'B' has no return clip name"},
        {R"(["Back", ""])", R"(["Clips/Back"])", "bottle 1 'B' has no return clip name"},
        {R"(["Back", "Back"])", "[]", "bottle 1 'B' has no clip 'Back'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const std::string error = StationError(c.names, c.clips);
        EXPECT_NE(error.find("Station"), std::string::npos) << error;
        EXPECT_NE(error.find("bottlesGoBackAnimNames"), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

}  // namespace
