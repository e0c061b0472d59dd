/*
 * Runs the first scene for a counted number of frames with no window, then quits and reports.
 * Frames advance by a fixed time step, so the game's time does not depend on how fast the machine
 * is. A bad frame count is refused before the engine is built.
 */
#include "apps/bartender/HeadlessHost.h"

#include <cinttypes>
#include <cstdio>

#include "apps/bartender/QuitSignals.h"
#include "game/core/SaveSystem.h"
#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

int RunHeadless(const CommandLine& args, uint64_t seed) {
    bool ok = true;
    // An absent --frames means 600. A malformed one also yields 600 here, but `ok` is then false
    // and the next check refuses it. Zero is allowed and only loads and quits.
    long long frames = args.Number("--frames", ok).value_or(600);
    if (!ok || frames < 0) {
        std::fprintf(stderr, "bartender: --frames takes a whole number of frames\n");
        return 2;
    }
    CatchQuitSignals();
    try {
        engine::Engine engine(engine::EngineOptions{.devMode = args.Has("--dev")});
        // Frames go through the renderer too, drawn by its null backend.
        engine.GetService<engine::Renderer>();
        engine.LoadSceneNow(0);
        long long ran = 0;
        // The signal is checked before each frame, so `ran` counts finished frames and may be
        // below the number asked for.
        for (; ran < frames && !QuitSignalled(); ++ran)
            engine.RunFrame(1.0f / 60.0f);
        engine.SendQuit();
        std::printf("{\"scene\":%d,\"frames\":%lld,\"seed\":%" PRIu64 "}\n", engine.SceneIndex(),
                    ran, seed);
    } catch (const engine::LoadError& error) {
        // Only load errors are turned into exit code 1; other exceptions leave this function.
        std::fprintf(stderr, "bartender: %s\n", error.what());
        return 1;
    }
    // Read after the quit, which makes the last save.
    return game::SaveSystem::LastSaveFailed() ? 1 : 0;
}
