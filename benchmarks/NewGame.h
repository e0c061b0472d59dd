#pragma once

#include <cstdint>
#include <string_view>

#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/GameplayData.h"
#include "tests/support/RealBar.h"

// The drinks the customers may order: the new game's, only those of one kind, or all.
enum class Menu { NewGame, TwoShot, ThreeShot, Everything };

// A new game as a fresh start of the app makes it (see RealBar), with the menu's drinks
// unlocked and the shared random source seeded, so every NewGame of the same menu and seed
// plays the same first day.
class NewGame : public RealBar {
public:
    static constexpr uint64_t kSeed = 2024;

    explicit NewGame(Menu menu = Menu::NewGame, uint64_t seed = kSeed)
        : RealBar({.seed = seed, .newGame = true}) {
        Unlock(menu);
    }

    // Plays on until the scripted player reaches `step` (null backend); false if it never does.
    bool PlayTo(const char* step);
    void Unlock(Menu menu);
};

inline void NewGame::Unlock(Menu menu) {
    if (menu == Menu::NewGame) return;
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
