#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameplayData.h"
#include "game/core/RunState.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/files/DataFolders.h"

// The drinks the customers may order: the new game's, only those of one kind, or all.
enum class Menu { NewGame, TwoShot, ThreeShot, Everything };

// A new game as a fresh start of the app makes it: the run-wide state cleared, an empty save
// folder of its own, a new engine with the menu's drinks unlocked and the shared random
// source seeded, so every NewGame of the same menu and seed plays the same first day.
class NewGame {
public:
    static constexpr uint64_t kSeed = 2024;

    explicit NewGame(Menu menu = Menu::NewGame, uint64_t seed = kSeed) {
        game::RunState::Reset();
        std::random_device rd;
        m_saveDir =
            std::filesystem::temp_directory_path() / ("bartender-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(m_saveDir);
        engine::DataFolders::SetPersistentDataPath(m_saveDir.string());
        engine = std::make_unique<engine::Engine>();
        Unlock(menu);
        engine::Random::Shared().Seed(seed);
    }
    ~NewGame() {
        engine.reset();
        game::RunState::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_saveDir, ec);
    }
    NewGame(const NewGame&) = delete;
    NewGame& operator=(const NewGame&) = delete;

    // Plays on until the scripted player reaches `step` (null backend); false if it never does.
    bool PlayTo(const char* step);
    void Unlock(Menu menu);

    std::unique_ptr<engine::Engine> engine;

private:
    std::filesystem::path m_saveDir;
};

inline void NewGame::Unlock(Menu menu) {
    if (menu == Menu::NewGame) return;
    auto* data = engine->GetAssets().Load<game::GameplayData>("NewGameplayData");
    for (game::Drink& drink : data->AllDrinks)
        drink.locked =
            menu != Menu::Everything && drink.sipiciesID != (menu == Menu::TwoShot ? 1 : 2);
}

inline bool NewGame::PlayTo(const char* step) {
    autoplay::PlayOptions options{.days = 1};
    options.onStep = [step](std::string_view reached) {
        if (reached == step) throw autoplay::StopPlaying{};
    };
    try {
        autoplay::ScriptedPlayer(*engine, std::move(options)).Play();
        return false;
    } catch (const autoplay::StopPlaying&) {
        return true;
    }
}
