#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace engine {
class Engine;
class Node;
class UiDriver;
}  // namespace engine

namespace autoplay {

class BarView;

// One served customer, as the player saw it.
struct ServiceRecord {
    int32_t day = 0;       // the day label
    int32_t customer = 0;  // the customer's index in the day's customers
    std::string drink;     // the speech bubble's drink
    int32_t kind = 0;      // the order's drink kind
    int32_t price = 0;     // the terminal's price label
    int64_t earned = 0;    // what the coins added to the money label
    int64_t totalMoney = 0;
    std::vector<int32_t> hints;  // tutorial ids whose hand showed, in the order first seen
    std::string garnish;         // the lemon's rating, for a two-shot drink
};

struct PlaySummary {
    int32_t days = 0;
    int32_t served = 0;
    int64_t income = 0;
    int64_t totalMoney = 0;
    uint64_t frames = 0;
    double simSeconds = 0;
};

struct PlayOptions {
    int32_t days = 1;
    std::function<void(const ServiceRecord&)> onService;
    // Called at each step of a service ("order", "payment", "pick", "tilt", "pour", "stir",
    // "shake", "drain", "tonic", "ice", "lemon", "coins", "unlock") and at the day-end panel
    // ("dayend"), right after the frame that shows it. May throw StopPlaying.
    std::function<void(std::string_view step)> onStep;
};

// A step that did not come about within its time: names the step and what it waited for.
class StuckError : public std::runtime_error {
public:
    StuckError(std::string step, const std::string& message);
    const std::string& Step() const { return m_step; }

private:
    std::string m_step;
};

// Thrown by an onStep callback to end the play at that step, leaving the game as it is.
struct StopPlaying {};

// Plays whole days through injected pointer events, the way a player does: reads the order
// in the speech bubble, presses that drink, types the price, swipes the card, picks and tilts
// each highlighted bottle in turn, stirs until the stick is put away (two-shot drinks), drops
// three ice cubes into the glass, taps the lemon as it faces the player (two-shot drinks),
// skips the unlock panel and starts the next day. It reads the game only to know when to
// act; it never calls the game. Frames run at 1/60 s.
class ScriptedPlayer {
public:
    ScriptedPlayer(engine::Engine& engine, PlayOptions options);
    ~ScriptedPlayer();

    // Starts the game (scene 0) and plays options.days days; ends at the last day's day-end
    // panel. Throws StuckError when a step hangs.
    PlaySummary Play();
    // One service in a bar already open, up to the drink's hand-over: takes the order shown
    // in the speech bubble, pays and makes the drink at its station.
    ServiceRecord ServeOrder();

private:
    void WaitForBar();
    void PlayDay();
    void PlayService();
    ServiceRecord TakeOrder();
    void Pay(ServiceRecord& record);
    void TypePrice(int32_t price);
    void SwipeCard();
    void MakeOneShotDrink();
    void MakeTwoShotDrink(ServiceRecord& record);
    void MakeThreeShotDrink();
    void ShakeMixer();
    void DrainMixer();
    void PourBottle(int32_t kind);
    void PickBottle(int32_t kind);
    void TiltBottle();
    void Stir();
    void DropIce(int32_t kind);
    void GarnishWithLemon(ServiceRecord& record);
    bool DropCube(engine::Node& glass);
    void CollectCoins(ServiceRecord& record);
    void SkipUnlockPanel();
    void StartNextDay();

    template <class Condition>
    void WaitFor(const char* step, const char* what, Condition condition, float seconds = 30);
    void Frames(int count = 1);
    void NoteHint();
    void Tap(const engine::Node& node);
    void Step(const char* step);
    std::optional<engine::Vec2> OnScreen(engine::Vec3 world) const;
    engine::Vec3 DropPointAbove(const engine::Node& glass) const;
    std::string Where() const;
    // The money label as it reads now; a label that is no amount stops the play at `step`.
    int64_t Money(const char* step) const;

    engine::Engine& m_engine;
    PlayOptions m_options;
    std::unique_ptr<engine::UiDriver> m_driver;
    std::unique_ptr<BarView> m_view;
    PlaySummary m_summary;
    ServiceRecord m_current;
    engine::Node* m_bottle = nullptr;  // the bottle picked for the current drink
    std::vector<int32_t> m_hints;      // shown since the last service ended
};

std::string ServiceJson(const ServiceRecord& record);
std::string SummaryJson(const PlaySummary& summary);

}  // namespace autoplay
