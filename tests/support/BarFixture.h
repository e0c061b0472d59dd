#pragma once

#include <gtest/gtest.h>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameManager.h"
#include "game/pouring/BottleRotator.h"
#include "platform/core/Screen.h"
#include "platform/driver/UiDriver.h"
#include "tests/support/RealBar.h"

// A test on the real bar: opened before each test with the fixture's options, closed after.
class BarFixture : public ::testing::Test, public RealBar {
protected:
    void SetUp() override { Open(Options()); }
    void TearDown() override { Close(); }
    virtual RealBarOptions Options() const { return {}; }

    // Loads the bar and runs its first frame (the day start).
    void StartDay() {
        engine->LoadSceneNow(1);
        Frames(1);
    }
    // Drags down the middle of the screen until the tilt control closes.
    void TiltUntilPouring() {
        const engine::Vec2 screen = engine::Screen::Of(*engine).Size();
        engine::Vec2 at{screen.x / 2, screen.y * 0.7f};
        driver->Press(at);
        driver->Frames();
        for (int i = 0; i < 400 && game::BottleRotator::Instance->GetNode().ActiveSelf(); ++i) {
            at.y -= 3;
            driver->MoveTo(at);
            driver->Frames();
        }
        driver->Release(at);
        driver->Frames();
    }
    // The order goes through the payment and its station the way a player makes it (suites
    // that link the scripted player); true once the drink has been handed over to serving.
    bool MakeTheDrink() {
        game::GameManager::glass = nullptr;
        autoplay::ScriptedPlayer(*engine, {}).ServeOrder();
        return RunUntil([] { return game::GameManager::glass != nullptr; }, 300);
    }
};
