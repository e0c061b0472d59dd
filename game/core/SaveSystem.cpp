/*
 * Turns the gameplay record into an NRBF byte stream and back, and looks after the file that holds
 * it. Saving goes from GameplayData through SaveData and Encode to an atomic write; loading goes
 * from a size-limited read through Decode to a record that Restore copies into the gameplay data.
 * The two paths share protectedReason: a load that has to leave a bad file in place sets it, and
 * while it is set SaveGame writes nothing. The load therefore has to come before the first save of
 * a run.
 */
#include "game/core/SaveSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "game/core/GameplayData.h"
#include "platform/files/DataFolders.h"
#include "platform/files/Files.h"
#include "platform/serialization/NrbfDecoder.h"
#include "platform/serialization/NrbfWriter.h"

namespace game {
namespace {

// The ids link the records of one stream, so they must differ from each other. The root refers to
// its arrays by 3 and 4, and the array records written later carry the same numbers.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kLockArrayId = 3;
constexpr int32_t kProccesArrayId = 4;
constexpr const char* kModuleName =
    "bartender, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// Far above any catalogue; bounds the work that a hostile file can cause.
constexpr size_t kMaxSaveBytes = 1 << 20;

using Int32Array = std::optional<std::vector<int32_t>>;

// Fills the array's place inside the root record with a reference to a later record, or with a
// null. WriteArrayRecord tests the same condition, so a reference is never left without its
// record.
void WriteArrayMember(engine::NrbfWriter& writer, const Int32Array& array, int32_t objectId) {
    if (array) {
        writer.WriteMemberReference(objectId);
    } else {
        writer.WriteObjectNull();
    }
}

void WriteArrayRecord(engine::NrbfWriter& writer, const Int32Array& array, int32_t objectId) {
    if (array) writer.WriteInt32Array(objectId, *array);
}

const engine::NrbfValue* FindMember(const engine::NrbfObject& root, const std::string& name,
                                    std::string& reason) {
    const engine::NrbfValue* value = root.Member(name);
    if (value == nullptr) reason = "the SaveData record has no member " + name;
    return value;
}

// A null member is a valid result and resets out. Only a missing member or one of another kind
// fails, and then reason says which.
bool ReadArrayMember(const engine::NrbfObject& root, const std::string& name, Int32Array& out,
                     std::string& reason) {
    const engine::NrbfValue* value = FindMember(root, name, reason);
    if (value == nullptr) return false;
    if (value->kind == engine::NrbfKind::Null) {
        out.reset();
        return true;
    }
    if (value->kind != engine::NrbfKind::Int32Array) {
        reason = "member " + name + " is not an Int32 array";
        return false;
    }
    out = *value->int32s;
    return true;
}

bool ReadInt32Member(const engine::NrbfObject& root, const std::string& name, int32_t& out,
                     std::string& reason) {
    const engine::NrbfValue* value = FindMember(root, name, reason);
    if (value == nullptr) return false;
    if (value->kind != engine::NrbfKind::Int32) {
        reason = "member " + name + " is not an Int32";
        return false;
    }
    out = value->int32;
    return true;
}

// Walks the saved elements that have a catalogue entry; the rest are ignored.
template <typename Apply>
void ForEachSavedDrink(const Int32Array& saved, std::vector<Drink>& drinks, Apply apply) {
    if (!saved) return;
    // With 5 saved elements and 8 drinks, count is 5 and drinks 5 to 7 stay untouched; with 8
    // saved and 5 drinks, elements 5 to 7 are not read.
    const size_t count = std::min(saved->size(), drinks.size());
    for (size_t i = 0; i < count; ++i)
        apply(drinks[i], (*saved)[i]);
}

}  // namespace

std::string SaveSystem::SavePath() {
    return engine::DataFolders::PersistentDataPath() + "/" + kFileName;
}

bool SaveSystem::m_LastSaveFailed = false;
std::string SaveSystem::protectedReason;

void SaveSystem::SaveGame(const GameplayData& _Data) {
    const std::string path = SavePath();
    // Starting from protectedReason makes a protected save count as a failed one: a non-empty
    // reason ends the condition below before AtomicWrite is called, and the same text is then
    // reported.
    std::string reason = protectedReason;
    m_LastSaveFailed =
        !reason.empty() || !engine::Files::AtomicWrite(path, Encode(SaveData(_Data)), &reason);
    if (m_LastSaveFailed)
        std::fprintf(stderr, "bartender: the game was not saved: %s\n", reason.c_str());
}

std::optional<SaveData> SaveSystem::LoadGame() {
    const std::string path = SavePath();
    // Each load judges the file anew, so a protection set by an earlier load ends here.
    protectedReason.clear();
    std::vector<uint8_t> bytes;
    std::string reason;
    const engine::Files::ReadStatus read =
        engine::Files::ReadAllBytes(path, kMaxSaveBytes, bytes, reason);
    if (read == engine::Files::ReadStatus::Missing) return std::nullopt;
    // When decoding fails, the status is still Read and reason holds the decoder's message, so
    // control goes on to SetAside. Only Unreadable leads straight to Protect.
    if (read == engine::Files::ReadStatus::Read)
        if (std::optional<SaveData> save = Decode(bytes, reason)) return save;
    if (read == engine::Files::ReadStatus::Unreadable)
        Protect("the save could not be read at start, so it is kept: " + reason);
    else
        SetAside(path, reason);
    return std::nullopt;
}

// Read whole (or too large to be a save) and no save: kept under another name, so the
// fresh game's saves cannot destroy it; where that fails, it stays and is protected.
void SaveSystem::SetAside(const std::string& path, const std::string& reason) {
    if (std::optional<std::string> aside = engine::Files::MoveAside(path, "damaged")) {
        std::fprintf(stderr, "bartender: %s is no usable save (%s); kept as %s\n", path.c_str(),
                     reason.c_str(), aside->c_str());
    } else {
        Protect("the damaged save could not be moved aside, so it is kept: " + reason);
    }
}

void SaveSystem::Protect(const std::string& reason) {
    protectedReason = reason;
    std::fprintf(stderr, "bartender: %s\n", reason.c_str());
}

void SaveSystem::ResetRunState() {
    m_LastSaveFailed = false;
    protectedReason.clear();
}

// The day and the money are copied as they are, while the customer count is checked: 0 or 101
// leaves the present value, 1 and 100 are both accepted.
void SaveSystem::Restore(const SaveData& _save, GameplayData& _data) {
    _data.day = _save.day;
    // A day without customers, or with more than the bar can clone, is not a real save.
    if (_save.dailyCustomer >= 1 && _save.dailyCustomer <= kMaxDailyCustomer)
        _data.dailyCustomer = _save.dailyCustomer;
    _data.totalMoney = _save.totalMoney;
    // Only flag 1 locks a drink; 2 and every other value unlock it. This has to run before the
    // first drink is forced open, or a saved 1 for drink 0 would lock it again.
    ForEachSavedDrink(_save.drinksLockData, _data.AllDrinks,
                      [](Drink& drink, int32_t flag) { drink.locked = flag == 1; });
    // Customers order among the unlocked drinks: the first one always stays orderable.
    if (!_data.AllDrinks.empty()) _data.AllDrinks[0].locked = false;
    ForEachSavedDrink(_save.drinkProccesData, _data.AllDrinks,
                      [](Drink& drink, int32_t procces) { drink.procces = procces; });
}

std::vector<uint8_t> SaveSystem::Encode(const SaveData& _save) {
    using engine::NrbfPrimitive;
    // The values written after the class record carry no names, so they must follow in exactly
    // this order and with these types. A change here needs the same change in the writes below and
    // in Decode.
    static constexpr std::array<engine::NrbfMemberType, 5> kMembers = {{
        {"drinksLockData", true, NrbfPrimitive::Int32},
        {"drinkProccesData", true, NrbfPrimitive::Int32},
        {"day", false, NrbfPrimitive::Int32},
        {"dailyCustomer", false, NrbfPrimitive::Int32},
        {"totalMoney", false, NrbfPrimitive::Int32},
    }};
    engine::NrbfWriter writer;
    writer.WriteHeader(kRootId, -1);
    writer.WriteLibrary(kLibraryId, kModuleName);
    writer.WriteClassWithMembersAndTypes(kRootId, "SaveData", kMembers, kLibraryId);
    WriteArrayMember(writer, _save.drinksLockData, kLockArrayId);
    WriteArrayMember(writer, _save.drinkProccesData, kProccesArrayId);
    writer.WriteInt32(_save.day);
    writer.WriteInt32(_save.dailyCustomer);
    writer.WriteInt32(_save.totalMoney);
    // The array records follow the root's last value. With no lock data but a procces array, the
    // root holds a null and a reference to 4, and only record 4 is written here.
    WriteArrayRecord(writer, _save.drinksLockData, kLockArrayId);
    WriteArrayRecord(writer, _save.drinkProccesData, kProccesArrayId);
    writer.WriteMessageEnd();
    return writer.Bytes();
}

// Accepts the bytes only if they parse, the root is named SaveData and all five members have the
// expected kind. Number ranges are not judged here; Restore limits the customer count.
std::optional<SaveData> SaveSystem::Decode(std::span<const uint8_t> bytes, std::string& reason) {
    const engine::NrbfDecodeResult decoded = engine::NrbfDecoder::Decode(bytes);
    if (!decoded.document) {
        reason = decoded.error;
        return std::nullopt;
    }
    const engine::NrbfObject& root = decoded.document->Root();
    if (root.Name() != "SaveData") {
        reason = "the file holds a " + root.Name() + ", not a SaveData";
        return std::nullopt;
    }
    SaveData save;
    // The chain stops at the first member that fails, so reason names that one, and the partly
    // filled record is dropped.
    const bool complete =
        ReadArrayMember(root, "drinksLockData", save.drinksLockData, reason) &&
        ReadArrayMember(root, "drinkProccesData", save.drinkProccesData, reason) &&
        ReadInt32Member(root, "day", save.day, reason) &&
        ReadInt32Member(root, "dailyCustomer", save.dailyCustomer, reason) &&
        ReadInt32Member(root, "totalMoney", save.totalMoney, reason);
    if (!complete) return std::nullopt;
    return save;
}

// Works apart from the run state: it neither consults protectedReason nor changes
// m_LastSaveFailed, and reports failure only through its result.
bool SaveSystem::WriteFile(const std::string& path, const SaveData& _save) {
    return engine::Files::AtomicWrite(path, Encode(_save));
}

// Unlike LoadGame, a failure here moves no file and protects nothing. A missing file also gives
// nullopt, the same as a damaged one.
std::optional<SaveData> SaveSystem::ReadFile(const std::string& path, std::string& reason) {
    std::vector<uint8_t> bytes;
    if (engine::Files::ReadAllBytes(path, kMaxSaveBytes, bytes, reason) !=
        engine::Files::ReadStatus::Read)
        return std::nullopt;
    return Decode(bytes, reason);
}

}  // namespace game
