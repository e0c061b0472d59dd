// A fresh start of the game up to the first drawn frame of the bar, as the hosts run it: a new
// engine (nothing loaded yet), the start-up scene, then frames until the bar has been drawn
// once. "null": the loading alone; "gl": drawn on Mesa's software rasteriser at 390 x 844,
// the shaders compiled and the bar's meshes, sprites and text made for the GPU as well.
#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/GlContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"
#include "tests/support/FreshRun.h"

namespace {

void StartToBarFrame(benchmark::State& state, bool drawn) {
    if (drawn && !MakeGlContext()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<FreshRun>();
        state.ResumeTiming();
        engine::Engine e;
        auto& renderer = e.GetService<engine::Renderer>();
        if (drawn) {
            engine::Screen::Of(e).SetSize(390, 844);
            renderer.SetBackend(std::make_unique<engine::GlBackend>(
                e.GetAssets().Root() / "shaders", engine::Antialiasing::Off));
            renderer.RedirectScreen(true);
        }
        e.LoadSceneNow(0);
        // A scene loaded at the end of a frame is drawn in the next.
        for (int frame = 0; frame < 10 && e.SceneIndex() != 1; ++frame)
            e.RunFrame(1.0f / 60.0f);
        e.RunFrame(1.0f / 60.0f);
        if (drawn) renderer.Backend().Finish();
        if (e.SceneIndex() != 1) state.SkipWithError("the bar never loaded");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(StartToBarFrame, null, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(StartToBarFrame, gl, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
