#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "game/core/RunState.h"
#include "platform/files/DataFolders.h"
#include "platform/math/Random.h"

// The process-wide state as a fresh start of the app has it, for one test: the game's
// run-wide statics cleared, the shared random source at its starting seed, and the save and
// data folders in a private folder of their own (DIR/save and DIR/data, as --data-dir
// places them). Leaving clears it all again, forgets the folders and removes them.
class FreshRun {
public:
    FreshRun() {
        std::random_device rd;
        m_root = std::filesystem::temp_directory_path() / ("bartender-run-" + std::to_string(rd()));
        std::filesystem::create_directories(SaveFolder());
        engine::DataFolders::SetPersistentDataPath(SaveFolder().string());
        engine::DataFolders::SetDataPath((m_root / "data").string());
        Reset();
    }
    ~FreshRun() {
        Reset();
        engine::DataFolders::UseDefaults();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

    // What a new process starts from; the folders and the files in them stay.
    static void Reset() {
        game::RunState::Reset();
        engine::Random::Shared() = engine::Random();
    }

    std::filesystem::path SaveFolder() const { return m_root / "save"; }

private:
    std::filesystem::path m_root;
};
