#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/core/RunState.h"
#include "game/pouring/BottleRotator.h"
#include "platform/core/Engine.h"
#include "platform/files/DataFolders.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiDriver.h"

// The real bar, loaded headless with its own save folder, driven at 60 frames per second.
class BarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::RunState::Reset();
        std::random_device rd;
        m_saveDir =
            std::filesystem::temp_directory_path() / ("bartender-service-" + std::to_string(rd()));
        std::filesystem::create_directories(m_saveDir);
        engine::DataFolders::SetPersistentDataPath(m_saveDir.string());
        engine = std::make_unique<engine::Engine>();
        data = engine->GetAssets().Load<game::GameplayData>("NewGameplayData");
        data->m_FirstOpen = false;
        game::GameManager::gameplayData = data;
    }
    void TearDown() override {
        engine.reset();
        game::GameManager::ResetRunState();
        std::error_code ec;
        std::filesystem::remove_all(m_saveDir, ec);
    }

    // Loads the bar and runs its first frame (the day start).
    void StartDay() {
        engine->LoadSceneNow(1);
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame(1.0f / 60);
    }
    // Drags down the middle of the screen until the tilt control closes.
    void TiltUntilPouring(engine::UiDriver& driver) {
        const engine::Vec2 screen = engine::Screen::Of(*engine).Size();
        engine::Vec2 at{screen.x / 2, screen.y * 0.7f};
        driver.Press(at);
        driver.Frames();
        for (int i = 0; i < 400 && game::BottleRotator::Instance->GetNode().ActiveSelf(); ++i) {
            at.y -= 3;
            driver.MoveTo(at);
            driver.Frames();
        }
        driver.Release(at);
        driver.Frames();
    }
    // Runs frames until the condition holds; false after `limit` frames.
    template <class F>
    bool RunUntil(F condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine->RunFrame(1.0f / 60);
        }
        return condition();
    }
    std::filesystem::path SavePath() const { return m_saveDir / "UeZbSaMsGk.sero"; }
    // The order goes through the payment and its station the way a player makes it (suites
    // that link the scripted player); true once the drink has been handed over to serving.
    bool MakeTheDrink() {
        game::GameManager::glass = nullptr;
        autoplay::ScriptedPlayer(*engine, {}).ServeOrder();
        return RunUntil([] { return game::GameManager::glass != nullptr; }, 300);
    }

    std::unique_ptr<engine::Engine> engine;
    game::GameplayData* data = nullptr;

private:
    std::filesystem::path m_saveDir;
};
