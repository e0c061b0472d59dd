// The scripted player and the bar it plays, headless (null renderer) at 1/60 s frames.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameplayData.h"
#include "game/core/RunState.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/files/DataFolders.h"
#include "platform/render/ParticleEffect.h"

namespace {

constexpr uint64_t kSeed = 2024;
// A seed whose first day, with every drink on the menu, brings orders of all three kinds.
constexpr uint64_t kAllKindsSeed = 3;

// The drinks the customers may order: the new game's, only those of one kind, or all.
enum class Menu { NewGame, TwoShot, ThreeShot, Everything };

// One engine with a new game in its own save folder. Restart() puts the gameplay record back
// to the new game's with the menu's drinks unlocked, so every run plays the same first day.
class NewGame {
public:
    explicit NewGame(Menu menu = Menu::NewGame, uint64_t seed = kSeed) : m_seed(seed) {
        game::RunState::Reset();
        std::random_device rd;
        m_saveDir =
            std::filesystem::temp_directory_path() / ("bartender-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_saveDir);
        engine::DataFolders::SetPersistentDataPath(m_saveDir.string());
        engine = std::make_unique<engine::Engine>();
        m_data = engine->GetAssets().Load<game::GameplayData>("NewGameplayData");
        m_start = *m_data;
        if (menu == Menu::NewGame) return;
        for (game::Drink& drink : m_start.AllDrinks)
            drink.locked =
                menu != Menu::Everything && drink.sipiciesID != (menu == Menu::TwoShot ? 1 : 2);
    }
    ~NewGame() {
        engine.reset();
        game::RunState::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_saveDir, ec);
    }
    void Restart() {
        *m_data = m_start;
        engine::Random::Shared().Seed(m_seed);
    }

    std::unique_ptr<engine::Engine> engine;

private:
    std::filesystem::path m_saveDir;
    game::GameplayData* m_data = nullptr;
    game::GameplayData m_start;
    uint64_t m_seed;
};

// A new game's first day, five customers served from the play button to the day-end panel
// (the bar's loading included). simPerWall: simulated seconds per wall-clock second.
void AutoplayDay(benchmark::State& state, Menu menu) {
    NewGame game(menu);
    double simSeconds = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Restart();
        state.ResumeTiming();
        autoplay::ScriptedPlayer player(*game.engine, autoplay::PlayOptions{.days = 1});
        const autoplay::PlaySummary summary = player.Play();
        if (summary.served != 5) state.SkipWithError("the day did not serve five customers");
        simSeconds += summary.simSeconds;
        frames += static_cast<double>(summary.frames);
    }
    state.counters["simSeconds"] =
        benchmark::Counter(simSeconds, benchmark::Counter::kAvgIterations);
    state.counters["simPerWall"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
    state.counters["wallPerFrame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(AutoplayDay, oneShot, Menu::NewGame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AutoplayDay, twoShot, Menu::TwoShot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(AutoplayDay, threeShot, Menu::ThreeShot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A day of five customers with every drink on the menu: orders of all three kinds, each made
// at its station.
void AutoplayDayAllKinds(benchmark::State& state) {
    NewGame game(Menu::Everything, kAllKindsSeed);
    double simSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Restart();
        std::array<int, 3> kinds{};
        autoplay::PlayOptions options{.days = 1};
        options.onService = [&](const autoplay::ServiceRecord& r) {
            ++kinds.at(static_cast<size_t>(r.kind));
        };
        state.ResumeTiming();
        autoplay::ScriptedPlayer player(*game.engine, std::move(options));
        simSeconds += player.Play().simSeconds;
        if (kinds[0] == 0 || kinds[1] == 0 || kinds[2] == 0)
            state.SkipWithError("the day did not bring orders of all three kinds");
    }
    state.counters["simSeconds"] =
        benchmark::Counter(simSeconds, benchmark::Counter::kAvgIterations);
    state.counters["simPerWall"] = benchmark::Counter(simSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(AutoplayDayAllKinds)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the bar in play, from the moment the scripted player reaches `step` on: the
// customer waiting with the order panel open ("order"), the pour and then the ice step
// waiting for cubes ("pour"), the coins flying and then the unlock panel ("coins"); the
// highlighted bottle waiting for its pick, the hand on it ("pick"); at the two-shot station,
// the first pour and the next bottle's highlight ("twoShotPour"), the stirring with the
// finger held ("stir"); at the three-shot station, the mixer held up in the shake ("shake"),
// the drain and then the ice step ("drain").
void BarFrame(benchmark::State& state, const char* step, Menu menu) {
    NewGame game(menu);
    game.Restart();
    autoplay::PlayOptions options{.days = 1};
    options.onStep = [step](std::string_view reached) {
        if (reached == step) throw autoplay::StopPlaying{};
    };
    try {
        autoplay::ScriptedPlayer(*game.engine, std::move(options)).Play();
        state.SkipWithError("the play never reached the step");
        return;
    } catch (const autoplay::StopPlaying&) {
    }
    for (auto _ : state)
        game.engine->RunFrame(1.0f / 60.0f);
}
BENCHMARK_CAPTURE(BarFrame, order, "order", Menu::NewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, pick, "pick", Menu::NewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, pour, "pour", Menu::NewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, coins, "coins", Menu::NewGame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, twoShotPour, "pour", Menu::TwoShot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, stir, "stir", Menu::TwoShot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, shake, "shake", Menu::ThreeShot)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, drain, "drain", Menu::ThreeShot)->Unit(benchmark::kMicrosecond);

// One frame of the bar with every presentation effect at work at once: the unlock panel's
// highlights cycling, the tutorial hand moving and the three confetti bursts in the air
// (each set off again when it has burnt out).
void BarFrameEffects(benchmark::State& state) {
    NewGame game;
    game.Restart();
    autoplay::PlayOptions options{.days = 1};
    options.onStep = [](std::string_view reached) {
        if (reached == "unlock") throw autoplay::StopPlaying{};
    };
    try {
        autoplay::ScriptedPlayer(*game.engine, std::move(options)).Play();
        state.SkipWithError("the play never reached the unlock panel");
        return;
    } catch (const autoplay::StopPlaying&) {
    }
    game::TutorialCanvasContoller::Instance->tutorialID = 4;
    game::TutorialCanvasContoller::Instance->EnableTutorial();
    const game::VisualEffectManager& effects = *game::VisualEffectManager::Instance;
    for (auto _ : state) {
        if (!effects.confettiParticle1->IsAlive()) game::VisualEffectManager::PlayFirstConfetti();
        if (!effects.confettiParticle2->IsAlive()) game::VisualEffectManager::PlaySecondConfetti();
        if (!effects.drinkUnlockedParticle->IsAlive())
            game::VisualEffectManager::PlayDrinkUnlockedConfetti();
        game.engine->RunFrame(1.0f / 60.0f);
    }
    if (effects.breakAnim) state.SkipWithError("the highlights stopped");
}
BENCHMARK(BarFrameEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
