/*
 * Prepares what the run modes share, then hands control to one of them and returns its exit code.
 * Types and folder names are registered first, so the save command has them too; that command
 * returns before options are parsed or the random source is seeded.
 */
#include <cstdio>
#include <cstring>

#include "apps/bartender/Autoplay.h"
#include "apps/bartender/CommandLine.h"
#include "apps/bartender/HeadlessHost.h"
#include "apps/bartender/RandomSeed.h"
#include "apps/bartender/SaveCommand.h"
#include "game/GameTypes.h"
#include "platform/assets/TypeInfo.h"
#include "platform/files/DataFolders.h"
#if BARTENDER_WINDOW
#include "apps/bartender/WindowHost.h"
#endif

int main(int argc, char** argv) {
    game::RegisterGameTypes(engine::TypeRegistry::Instance());
    engine::DataFolders::SetFolderNames("bartender", "Bartender");
    if (argc > 1 && std::strcmp(argv[1], "save") == 0) return RunSaveCommand(argc, argv);
    CommandLine args(argc, argv);
    if (!engine::DataFolders::ApplyCommandLine(argc, argv)) {
        std::fprintf(stderr, "bartender: --data-dir needs a folder\n");
        return 2;
    }
    const std::optional<uint64_t> seed = SeedRandom(args);
    if (!seed) {
        std::fprintf(stderr, "bartender: --seed takes a whole number >= 0\n");
        return 2;
    }
    // Tested before --headless-gl because the two may be given together, and the other branch
    // would then take the run.
    if (args.Has("--autoplay")) return RunAutoplay(args, *seed);
#if BARTENDER_WINDOW
    if (args.Has("--headless-gl")) return RunHeadlessGl(args);
    if (!args.Has("--headless")) return RunWindow(args);
#endif
    return RunHeadless(args, *seed);
}
