// The real bar as a player's phone draws it: the scripted player plays (headless) up to a
// step, then every frame runs and is drawn to the end through the OpenGL ES backend on
// Mesa's software rasteriser, off screen at the given size: every pixel of the scene
// ("full"), or the scene within the budget a phone of that pixel ratio gives it ("phone");
// "msaa": with the scene's edges multisampled, as a phone's GPU draws them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/GlContext.h"
#include "benchmarks/NewGame.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"

namespace {

void RealBarFrame(benchmark::State& state, const char* step, int width, int height, int pixelRatio,
                  engine::Antialiasing antialiasing) {
    if (!MakeGlContext()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    NewGame game;
    engine::Engine& e = *game.engine;
    engine::Screen::Of(e).SetSize(width, height);
    if (!game.PlayTo(step)) {
        state.SkipWithError("the play never reached the step");
        return;
    }
    auto& renderer = e.GetService<engine::Renderer>();
    auto backend =
        std::make_unique<engine::GlBackend>(e.GetAssets().Root() / "shaders", antialiasing);
    const int samples = backend->Samples();
    renderer.SetBackend(std::move(backend));
    renderer.RedirectScreen(true);
    if (pixelRatio > 0)
        renderer.Resolution().SetBudget(
            engine::SceneResolution::PhoneBudget(width / pixelRatio, height / pixelRatio));
    // A second of play first: meshes and sprites uploaded, glyphs baked, the shadows of what
    // stands still drawn, as in a player's frame at that step.
    for (int i = 0; i < 60; ++i)
        e.RunFrame(1.0f / 60.0f);
    renderer.Backend().Finish();
    double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        e.RunFrame(1.0f / 60.0f);
        renderer.Backend().Finish();
    }
    // The work of a frame summed over all threads: the figure that does not depend on how
    // many cores are free at the time.
    state.counters["allThreadsCpuMs"] =
        (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    int sceneWidth = 0, sceneHeight = 0;
    renderer.Resolution().SceneSize(width, height, sceneWidth, sceneHeight);
    state.SetLabel("scene " + std::to_string(sceneWidth) + "x" + std::to_string(sceneHeight) +
                   (samples ? " " + std::to_string(samples) + " samples" : ""));
}

#define REAL_BAR_FRAME(step, width, height, look, ratio, antialiasing)                        \
    BENCHMARK_CAPTURE(RealBarFrame, step##_##width##x##height##_##look, #step, width, height, \
                      ratio, engine::Antialiasing::antialiasing)                              \
        ->Unit(benchmark::kMillisecond)                                                       \
        ->UseRealTime()
REAL_BAR_FRAME(order, 720, 1280, full, 0, Auto);
REAL_BAR_FRAME(pour, 720, 1280, full, 0, Auto);
REAL_BAR_FRAME(coins, 720, 1280, full, 0, Auto);
REAL_BAR_FRAME(order, 1080, 1920, full, 0, Auto);
REAL_BAR_FRAME(pour, 1080, 1920, full, 0, Auto);
REAL_BAR_FRAME(coins, 1080, 1920, full, 0, Auto);
REAL_BAR_FRAME(order, 720, 1280, phone, 2, Auto);
REAL_BAR_FRAME(pour, 720, 1280, phone, 2, Auto);
REAL_BAR_FRAME(coins, 720, 1280, phone, 2, Auto);
REAL_BAR_FRAME(order, 1080, 1920, phone, 3, Auto);
REAL_BAR_FRAME(pour, 1080, 1920, phone, 3, Auto);
REAL_BAR_FRAME(coins, 1080, 1920, phone, 3, Auto);
REAL_BAR_FRAME(order, 720, 1280, phone_msaa, 2, On);
REAL_BAR_FRAME(pour, 720, 1280, phone_msaa, 2, On);

}  // namespace
