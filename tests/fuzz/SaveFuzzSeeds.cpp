// Writes the fuzzer's seed corpus into the folder given: saves as the game writes them,
// the other record kinds the decoder accepts, and damaged variants of them.
#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/SaveSystem.h"
#include "tests/platform/serialization/NrbfTestBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both array fields get the same lock. The first assignment copies it and the second may then move
// it away, so their order matters.
Bytes GameSave(std::optional<std::vector<int32_t>> lock, int32_t day) {
    game::SaveData save;
    save.drinksLockData = lock;
    save.drinkProccesData = std::move(lock);
    save.day = day;
    save.dailyCustomer = 5;
    save.totalMoney = 1500;
    return game::SaveSystem::Encode(save);
}

// drinksLockData is a reference to object 2, whose record comes after the class, so the decoder
// has to resolve a reference to something it has not read yet.
Bytes Untyped() {
    NrbfTestBytes b;
    b.Header(1).Library(3).U8(3).I32(1).Str("SaveData").I32(5).Str("drinksLockData");
    b.Str("drinkProccesData").Str("day").Str("dailyCustomer").Str("totalMoney").I32(3);
    b.Reference(2).U8(10).U8(8).U8(8).I32(7).U8(8).U8(8).I32(5).U8(8).U8(8).I32(9);
    b.U8(7).I32(2).U8(0).I32(1).I32(2).U8(0).U8(8).I32(1).I32(2).End();
    return b.data;
}

// The last record, object 8, takes its member layout from object 5 and so carries just its value,
// 1.
Bytes Nested() {
    NrbfTestBytes b;
    b.Header(1).Library(2).U8(5).I32(1).Str("SaveData").I32(3).Str("day").Str("item").Str("text");
    b.Raw({0, 4, 1, 8}).Str("Item").I32(2).I32(2).I32(7);
    b.U8(5).I32(5).Str("Item").I32(1).Str("n").U8(0).U8(8).I32(2).I32(11);
    b.U8(6).I32(6).Str("hello").U8(1).I32(8).I32(5).I32(1).End();
    return b.data;
}

void Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<int32_t> longArray(300);
    for (size_t i = 0; i < longArray.size(); ++i)
        longArray[i] = static_cast<int32_t>(i * 37) - 5000;
    const Bytes typical = GameSave(std::vector<int32_t>{2, 1, 2}, 7);
    Write(folder, "typical", typical);
    Write(folder, "empty", GameSave(std::vector<int32_t>{}, 0));
    Write(folder, "null", GameSave(std::nullopt, INT32_MIN));
    Write(folder, "long", GameSave(longArray, INT32_MAX));
    Write(folder, "untyped", Untyped());
    Write(folder, "nested", Nested());
    // typical has to be at least 120 bytes long, or begin() + cut would run past its end.
    for (size_t cut : {1u, 17u, 40u, 120u}) {
        Write(folder, "cut" + std::to_string(cut), Bytes(typical.begin(), typical.begin() + cut));
    }
    Bytes hostile = typical;
    // Counts back from the end: one closing byte, then two arrays of 22 bytes: 1 for the record
    // kind, 4 for the id, 4 for the length, 1 for the element type and 12 for three int32. The 5
    // skips kind and id.
    const size_t lengthAt = hostile.size() - 1 - 2 * 22 + 5;  // the first array's length
    // Little-endian FF FF FF 7F is 2147483647, the largest int32, with just three elements behind
    // it.
    for (int i = 0; i < 4; ++i)
        hostile[lengthAt + i] = i == 3 ? 0x7F : 0xFF;
    Write(folder, "hostile", hostile);
    return 0;
}
