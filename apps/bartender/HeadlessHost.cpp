#include "apps/bartender/HeadlessHost.h"

#include <cstdio>

#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

int RunHeadless(const CommandLine& args) {
    bool ok = true;
    long long frames = args.Number("--frames", ok).value_or(600);
    if (!ok || frames < 0) {
        std::fprintf(stderr, "bartender: --frames takes a whole number of frames\n");
        return 2;
    }
    try {
        engine::Engine engine(engine::EngineOptions{.devMode = args.Has("--dev")});
        // Frames go through the renderer too, drawn by its null backend.
        engine.GetService<engine::Renderer>();
        engine.LoadSceneNow(0);
        for (long long i = 0; i < frames; ++i)
            engine.RunFrame(1.0f / 60.0f);
        engine.SendQuit();
        std::printf("{\"scene\":%d,\"frames\":%lld}\n", engine.SceneIndex(), frames);
    } catch (const engine::LoadError& error) {
        std::fprintf(stderr, "bartender: %s\n", error.what());
        return 1;
    }
    return 0;
}
