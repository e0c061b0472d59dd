/*
 * Checks the load-time validation of a two-shot station's return clips by writing a tiny project
 * to temporary assets and loading its only scene in a new engine. The load's error text comes back
 * as a string, empty on success, and the test searches it for the expected parts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TempAssets.h"

namespace {

// A station's bottle without a return clip would fail at play time: refused when the scene
// loads, naming the file and the element.
class TwoShotLoadTest : public ::testing::Test {
protected:
    // Catches only LoadError; another exception type escapes and fails the test instead of passing
    // for a refusal.
    template <class F>
    static std::string ErrorOf(F load) {
        try {
            load();
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
    // A two-shot station of two bottles, the second with these return clip names.
    std::string StationError(const std::string& names, const std::string& secondClips) {
        assets.Write("resources/Clips/Back.json", R"({"length": 0.5, "curves": []})");
        assets.Write("scenes/scenes.json", R"(["Station"])");
        // "Model" fills child 0 so that "Bottles" is child 1, where the station's bottles sit.
        // Bottle A's player holds its clip in each case, so bottle 1 is the one at fault.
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

    FreshRun run;
    TempAssets assets;
};

TEST_F(TwoShotLoadTest, EveryBottleNeedsAReturnClipItsPlayerHolds) {
    // The valid station must load first; otherwise the refusals below could come from a broken
    // scene.
    EXPECT_EQ(StationError(R"(["Back", "Back"])", R"(["Clips/Back"])"), "");
    struct Case {
        const char* names;
        const char* clips;
        const char* what;
    };
    // In turn: a list one name short, an empty name, and a name that B's player has no clip for.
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
