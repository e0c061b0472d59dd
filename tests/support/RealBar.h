#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/core/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/driver/UiDriver.h"
#include "platform/math/Random.h"
#include "tests/support/FreshRun.h"

// How a test wants the real bar started.
struct RealBarOptions {
    // The shared random source's seed; unset, it starts where a fresh process starts it.
    std::optional<uint64_t> seed;
    // A new game's record, as authored: the first-day panel shows and the start-up scene
    // (or the bar) hands the record over. Otherwise the player has opened the game before:
    // no first-day panel, and the record already handed to the bar.
    bool newGame = false;
};

// The real game on the real assets, headless, in a fresh run (see FreshRun) with a driver
// that plays it through the pointer at 60 frames per second. Nothing is loaded yet: a test
// loads the scene it starts from, or lets the scripted player start the game.
class RealBar {
public:
    static constexpr float kFrame = 1.0f / 60;

    RealBar() = default;
    explicit RealBar(const RealBarOptions& options) { Open(options); }
    ~RealBar() { Close(); }
    RealBar(const RealBar&) = delete;
    RealBar& operator=(const RealBar&) = delete;

    void Open(const RealBarOptions& options) {
        Close();
        m_options = options;
        m_run = std::make_unique<FreshRun>();
        Start();
    }
    void Close() {
        Stop();
        m_run.reset();
    }
    // Closes the game and starts it again as a fresh process would, on the same folder.
    void Restart() {
        Stop();
        FreshRun::Reset();
        Start();
    }
    // A new game from nothing: a fresh run in a new, empty folder.
    void Reopen() { Open(m_options); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame(kFrame);
    }
    // Runs frames until the condition holds; false after `limit` frames.
    template <class F>
    bool RunUntil(F condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine->RunFrame(kFrame);
        }
        return condition();
    }
    std::filesystem::path SavePath() const {
        return m_run->SaveFolder() / game::SaveSystem::kFileName;
    }

    std::unique_ptr<engine::Engine> engine;
    game::GameplayData* data = nullptr;  // the record the game plays with
    std::unique_ptr<engine::UiDriver> driver;

private:
    void Start() {
        if (m_options.seed) engine::Random::Shared().Seed(*m_options.seed);
        engine = std::make_unique<engine::Engine>();
        data = engine->GetAssets().Load<game::GameplayData>("NewGameplayData");
        if (!m_options.newGame) {
            data->m_FirstOpen = false;
            game::GameManager::gameplayData = data;
        }
        driver = std::make_unique<engine::UiDriver>(*engine, kFrame);
    }
    void Stop() {
        driver.reset();
        engine.reset();
        data = nullptr;
    }

    RealBarOptions m_options;
    std::unique_ptr<FreshRun> m_run;
};
