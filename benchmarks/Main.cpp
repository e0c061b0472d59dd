#include <benchmark/benchmark.h>

#include "game/GameTypes.h"
#include "platform/assets/TypeInfo.h"

// The benchmarks start the way the hosts do: with the engine's and the game's types registered.
int main(int argc, char** argv) {
    game::RegisterGameTypes(engine::TypeRegistry::Instance());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
