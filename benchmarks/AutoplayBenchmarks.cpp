// The scripted player and the bar it plays, headless (null renderer) at 1/60 s frames.
#include <benchmark/benchmark.h>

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

// One engine with a new game in its own save folder. Restart() puts the gameplay record back
// to the new game's, so every run plays the same first day; a two-shot game has only the
// two-shot drinks on the menu.
class NewGame {
public:
    explicit NewGame(bool twoShot = false) {
        game::RunState::Reset();
        std::random_device rd;
        m_saveDir =
            std::filesystem::temp_directory_path() / ("bartender-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_saveDir);
        engine::DataFolders::SetPersistentDataPath(m_saveDir.string());
        engine = std::make_unique<engine::Engine>();
        m_data = engine->GetAssets().Load<game::GameplayData>("NewGameplayData");
        m_start = *m_data;
        if (!twoShot) return;
        for (game::Drink& drink : m_start.AllDrinks)
            drink.locked = drink.sipiciesID != 1;
    }
    ~NewGame() {
        engine.reset();
        game::RunState::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_saveDir, ec);
    }
    void Restart() {
        *m_data = m_start;
        engine::Random::Shared().Seed(kSeed);
    }

    std::unique_ptr<engine::Engine> engine;

private:
    std::filesystem::path m_saveDir;
    game::GameplayData* m_data = nullptr;
    game::GameplayData m_start;
};

// A new game's first day, five customers served from the play button to the day-end panel
// (the bar's loading included). simPerWall: simulated seconds per wall-clock second.
void AutoplayDay(benchmark::State& state, bool twoShot) {
    NewGame game(twoShot);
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
BENCHMARK_CAPTURE(AutoplayDay, oneShot, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(AutoplayDay, twoShot, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the bar in play, from the moment the scripted player reaches `step` on: the
// customer waiting with the order panel open ("order"), the pour and then the ice step
// waiting for cubes ("pour"), the coins flying and then the unlock panel ("coins"); at the
// two-shot station, the first pour and the next bottle's highlight ("twoShotPour"), the
// stirring with the finger held ("stir").
void BarFrame(benchmark::State& state, const char* step, bool twoShot) {
    NewGame game(twoShot);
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
BENCHMARK_CAPTURE(BarFrame, order, "order", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, pour, "pour", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, coins, "coins", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, twoShotPour, "pour", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BarFrame, stir, "stir", true)->Unit(benchmark::kMicrosecond);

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
