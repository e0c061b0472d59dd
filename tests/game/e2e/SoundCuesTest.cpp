#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameplayData.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "tests/support/BarFixture.h"

namespace {

struct StepSounds {
    std::string step;
    std::vector<std::string> sounds;  // asked for since the step before
};

// A new game in its own save folder, one customer a day, played by the scripted player.
class SoundCuesTest : public BarFixture {
protected:
    RealBarOptions Options() const override { return {.seed = 7, .newGame = true}; }
    void SetUp() override {
        BarFixture::SetUp();
        data->dailyCustomer = 1;
    }
    // A new game from nothing, one customer a day.
    void StartAfresh() {
        Reopen();
        services.clear();
        data->dailyCustomer = 1;
    }
    const game::Drink& DrinkNamed(const std::string& name) const {
        for (const game::Drink& drink : data->AllDrinks)
            if (drink.drinkName == name) return drink;
        throw std::runtime_error("no drink " + name);
    }
    // Customers order only drinks of this kind, and none with tonic (a step of its own).
    void OnlyKind(int32_t kind) {
        for (game::Drink& drink : data->AllDrinks)
            drink.locked = drink.sipiciesID != kind || drink.tonic;
    }

    std::vector<StepSounds> PlayOneService() {
        std::vector<StepSounds> steps;
        size_t seen = 0;
        autoplay::PlayOptions options;
        options.days = 1;
        options.onService = [this](const autoplay::ServiceRecord& r) { services.push_back(r); };
        options.onStep = [&](std::string_view step) {
            const auto& requests = engine::Audio::Of(*engine).Requests();
            StepSounds s{std::string(step), {}};
            for (; seen < requests.size(); ++seen) {
                EXPECT_NE(engine::Audio::Of(*engine).Bank().Find(requests[seen].name), nullptr)
                    << "no sound " << requests[seen].name;
                s.sounds.push_back(requests[seen].name);
            }
            steps.push_back(std::move(s));
        };
        autoplay::ScriptedPlayer(*engine, std::move(options)).Play();
        return steps;
    }

    std::vector<autoplay::ServiceRecord> services;
};

// Takes a repeated sound (the stick's, the shaker's) out of the steps and counts it: how
// many depends on how the drag is timed, at which steps they come does not.
size_t TakeRepeats(std::vector<StepSounds>& steps, const std::string& name,
                   std::initializer_list<std::string_view> at) {
    size_t count = 0;
    for (StepSounds& s : steps) {
        const auto here = static_cast<size_t>(std::count(s.sounds.begin(), s.sounds.end(), name));
        if (here > 0) {
            EXPECT_NE(std::find(at.begin(), at.end(), s.step), at.end())
                << name << " at " << s.step;
        }
        count += here;
        std::erase(s.sounds, name);
    }
    return count;
}

// What one service of each kind asks for, step by step: the keypad beeps once a key, each
// bottle is picked and poured, the stick sounds while it stirs, the ice rattles in the
// shaker, the drain pours, each coin chimes as it lands.
TEST_F(SoundCuesTest, EachKindAsksForItsSoundsInOrderAtItsSteps) {
    using Names = std::vector<std::string>;
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        if (kind > 0) StartAfresh();
        OnlyKind(kind);
        std::vector<StepSounds> steps = PlayOneService();
        ASSERT_EQ(services.size(), 1u);
        const autoplay::ServiceRecord& service = services[0];
        const Names keys(std::to_string(service.price).size() + 1, "KeypadBeep");
        const Names coins(static_cast<size_t>(service.earned), "CoinArrive");
        auto join = [](Names a, const Names& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        std::vector<StepSounds> expected = {
            {"order", {"BarAmbience", "ButtonTap", "CustomerArrive"}},
            {"payment", join({"ButtonTap"}, keys)},
        };
        const size_t bottles = kind == 0 ? 1 : DrinkNamed(service.drink).allDrinks.size();
        for (size_t b = 0; b < bottles; ++b) {
            expected.push_back({"pick", b == 0 ? Names{"CardSwipe", "CardApproved"} : Names{}});
            expected.push_back({"tilt", {"BottlePick"}});
            expected.push_back({"pour", {"Pour"}});
        }
        if (kind == 1) expected.push_back({"stir", {}});
        if (kind == 2) {
            expected.push_back({"shake", {}});
            expected.push_back({"tilt", {}});
            expected.push_back({"drain", {"Pour"}});
        }
        expected.push_back({"ice", {"IceClink", "IceClink", "IceClink"}});
        if (kind == 1) expected.push_back({"lemon", {}});
        expected.push_back({"coins", kind == 1 ? Names{"LemonRating", "Confetti", "Confetti"}
                                               : Names{"Confetti", "Confetti"}});
        expected.push_back({"unlock", coins});
        expected.push_back({"dayend", {"ButtonTap"}});  // the unlock panel's skip
        // Once as stirring starts, then every half second of the 4 s (a diagonal counts twice);
        // the ice rattles at the turns of the shake.
        const size_t stirs = TakeRepeats(steps, "Stir", {"stir", "ice"});
        const size_t rattles = TakeRepeats(steps, "Shaker", {"shake", "tilt"});
        EXPECT_EQ(stirs > 0, kind == 1);
        if (kind == 1) {
            EXPECT_GE(stirs, 9u);
            EXPECT_LE(stirs, 17u);
        }
        EXPECT_EQ(rattles > 1, kind == 2) << rattles;
        ASSERT_EQ(steps.size(), expected.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].step, expected[i].step);
            EXPECT_EQ(steps[i].sounds, expected[i].sounds) << "at " << steps[i].step;
        }
        // Each key, the card's approval and the lemon's rating are felt too.
        EXPECT_EQ(engine::Haptics::Of(*engine).Requests().size(),
                  keys.size() + (kind == 1 ? 2 : 1));
    }
}

// The service that completes a drink's progress unlocks it with a fanfare and a vibration.
TEST_F(SoundCuesTest, AnUnlockPlaysTheFanfareAndVibrates) {
    OnlyKind(0);
    for (game::Drink& drink : data->AllDrinks)
        if (drink.locked) drink.procces = 75;
    const std::vector<StepSounds> steps = PlayOneService();
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[7].step, "unlock");
    EXPECT_EQ(std::count(steps[7].sounds.begin(), steps[7].sounds.end(), "UnlockFanfare"), 1);
    const auto& vibrations = engine::Haptics::Of(*engine).Requests();
    ASSERT_FALSE(vibrations.empty());
    EXPECT_EQ(vibrations.back().milliseconds,
              engine::Audio::Of(*engine).Bank().Find("UnlockFanfare")->vibrate);
}

}  // namespace
