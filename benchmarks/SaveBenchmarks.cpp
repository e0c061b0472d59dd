#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameplayData.h"
#include "game/core/SaveSystem.h"

// Counts the bytes asked of operator new, to show what decoding a hostile file allocates.
namespace {
std::atomic<size_t> allocatedBytes{0};
}

// GCC takes the free() in these replacements for a mismatch with the operator new they replace.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    allocatedBytes += size;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

game::GameplayData Catalogue(int drinks) {
    game::GameplayData data;
    for (int i = 0; i < drinks; ++i) {
        game::Drink drink;
        drink.indexInList = i;
        drink.locked = i % 3 == 0;
        drink.procces = (i * 25) % 100;
        data.AllDrinks.push_back(drink);
    }
    data.day = 12;
    data.dailyCustomer = 5;
    data.totalMoney = 98765;
    return data;
}

// Encoding plus decoding the save of a 1,000-drink catalogue.
void SaveRoundTrip(benchmark::State& state) {
    const game::GameplayData data = Catalogue(1000);
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = game::SaveSystem::Encode(game::SaveData(data));
        std::string reason;
        std::optional<game::SaveData> save = game::SaveSystem::Decode(bytes, reason);
        if (!save) state.SkipWithError(reason.c_str());
        benchmark::DoNotOptimize(save);
    }
}
BENCHMARK(SaveRoundTrip)->Unit(benchmark::kMicrosecond);

// A 40-byte file whose Int32 array claims 2^31 - 1 elements.
void HostileLength(benchmark::State& state) {
    std::vector<uint8_t> file = {0, 1, 0, 0,  0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0, 0,
                                 0, 0, 0, 15, 1, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0x7F, 8};
    file.resize(40, 0);
    size_t allocated = 0;
    for (auto _ : state) {
        const size_t before = allocatedBytes;
        std::string reason;
        std::optional<game::SaveData> save = game::SaveSystem::Decode(file, reason);
        allocated = allocatedBytes - before;
        if (save) state.SkipWithError("the hostile file was accepted");
        benchmark::DoNotOptimize(save);
    }
    state.counters["bytes_allocated"] = static_cast<double>(allocated);
}
BENCHMARK(HostileLength)->Unit(benchmark::kMicrosecond);

}  // namespace
