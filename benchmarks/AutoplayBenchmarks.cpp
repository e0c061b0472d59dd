// The scripted player and the bar it plays, headless (null renderer) at 1/60 s frames.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "benchmarks/NewGame.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/render/ParticleEffect.h"

namespace {

// A seed whose first day, with every drink on the menu, brings orders of all three kinds.
constexpr uint64_t kAllKindsSeed = 3;

// A new game's first day, five customers served from the play button to the day-end panel
// (the bar's loading included). Every iteration starts the game afresh, outside the timing,
// and must play the very same day. simPerWall: simulated seconds per wall-clock second.
void AutoplayDay(benchmark::State& state, Menu menu) {
    double simSeconds = 0, frames = 0;
    std::optional<autoplay::PlaySummary> first;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<NewGame>(menu);
        state.ResumeTiming();
        autoplay::ScriptedPlayer player(*game->engine, autoplay::PlayOptions{.days = 1});
        const autoplay::PlaySummary summary = player.Play();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
        if (summary.served != 5) state.SkipWithError("the day did not serve five customers");
        if (!first) first = summary;
        if (summary.frames != first->frames || summary.totalMoney != first->totalMoney)
            state.SkipWithError("an iteration played another day than the first");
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
    double simSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<NewGame>(Menu::Everything, kAllKindsSeed);
        std::array<int, 3> kinds{};
        autoplay::PlayOptions options{.days = 1};
        options.onService = [&](const autoplay::ServiceRecord& r) {
            ++kinds.at(static_cast<size_t>(r.kind));
        };
        state.ResumeTiming();
        autoplay::ScriptedPlayer player(*game->engine, std::move(options));
        simSeconds += player.Play().simSeconds;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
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
    if (!game.PlayTo(step)) {
        state.SkipWithError("the play never reached the step");
        return;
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
    if (!game.PlayTo("unlock")) {
        state.SkipWithError("the play never reached the unlock panel");
        return;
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
