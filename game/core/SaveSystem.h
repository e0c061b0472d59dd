#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/SaveData.h"

namespace game {

struct GameplayData;

// Reads and writes the save file. Its only state is what the run's saves came to: a save
// that could not be read at start is protected from being written over in that run.
class SaveSystem {
public:
    static constexpr const char* kFileName = "UeZbSaMsGk.sero";
    // The most customers a saved day may ask for; beyond it the authored count stays.
    static constexpr int32_t kMaxDailyCustomer = 100;

    // The persistent data folder followed by "/UeZbSaMsGk.sero".
    static std::string SavePath();
    // Replaces the save file with the progress of _Data; a failed write keeps the old file,
    // is reported on stderr and leaves LastSaveFailed set until a later save succeeds.
    static void SaveGame(const GameplayData& _Data);
    // The saved record, or nothing when there is no usable save. A file that was read whole
    // but does not decode is moved aside (".damaged-<time>") so that the next save cannot
    // destroy it. A file that cannot be read at all (or be moved aside) is left as it is,
    // and no save of this run writes over it.
    static std::optional<SaveData> LoadGame();
    // Copies a loaded record into the gameplay data. Saved arrays shorter than the catalogue
    // leave the remaining drinks as authored; elements beyond the catalogue are ignored.
    static void Restore(const SaveData& _save, GameplayData& _data);
    // Whether the latest save point failed (or was refused to protect an unread save).
    static bool LastSaveFailed() { return m_LastSaveFailed; }
    // Forgets what earlier saves and loads came to (a new run in the same process).
    static void ResetRunState();

    // The file format, for the save tool and tests.
    static std::vector<uint8_t> Encode(const SaveData& _save);
    static std::optional<SaveData> Decode(std::span<const uint8_t> bytes, std::string& reason);
    static bool WriteFile(const std::string& path, const SaveData& _save);
    static std::optional<SaveData> ReadFile(const std::string& path, std::string& reason);

private:
    static void SetAside(const std::string& path, const std::string& reason);
    static void Protect(const std::string& reason);

    static bool m_LastSaveFailed;
    // Why the save at the path must not be written over this run; empty when it may be.
    static std::string protectedReason;
};

}  // namespace game
