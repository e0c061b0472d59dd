#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/math/Math.h"

namespace engine {
class ClipPlayer;
class Engine;
class Node;
}  // namespace engine

namespace autoplay {

// What the player looks at in the loaded bar: the nodes it reads and presses, found once by
// their paths, and the labels as they read on the screen. Valid until the bar is reloaded.
class BarView {
public:
    // Throws std::runtime_error naming the first node the bar lacks.
    explicit BarView(engine::Engine& engine);

    engine::Node* playButton = nullptr;
    engine::Node* speechBubble = nullptr;
    engine::Node* bubbleDrinkText = nullptr;
    std::array<engine::Node*, 3> orderSlots{};
    engine::Node* terminal = nullptr;
    engine::Node* terminalPrice = nullptr;
    engine::Node* keypad = nullptr;
    engine::Node* swipeArea = nullptr;
    engine::Node* card = nullptr;
    engine::Node* bottlePicker = nullptr;
    engine::Node* bottleRotator = nullptr;
    // The stations by drink kind.
    std::array<engine::Node*, 3> stations{};
    engine::Node* stickMixer = nullptr;
    engine::Node* lemonControl = nullptr;
    engine::Node* lemonRating = nullptr;
    // The three-shot station's tonic and mixer, and the shaker control.
    engine::Node* tonicBottle = nullptr;
    engine::Node* mixer = nullptr;
    engine::Node* mixerShaker = nullptr;
    engine::Node* icePicking = nullptr;
    engine::Node* iceSource = nullptr;
    engine::Node* earnedMoney = nullptr;
    engine::Node* coins = nullptr;
    engine::Node* moneyText = nullptr;
    engine::Node* dayText = nullptr;
    engine::Node* unlockPanel = nullptr;
    engine::Node* skipButton = nullptr;
    engine::Node* dayEndPanel = nullptr;
    engine::Node* nextDayButton = nullptr;
    engine::ClipPlayer* cameraClips = nullptr;

    static bool Shown(const engine::Node* node);
    // The label's text without markup ("" without a label).
    static std::string Label(const engine::Node& node);
    // The first whole number in a label ("Price: 12$" reads 12, "07" reads 7).
    static std::optional<int> Number(const engine::Node& node);
    // A label that is one whole number, maybe negative ("07" reads 7, "-05" reads -5).
    static std::optional<int64_t> Whole(const engine::Node& node);
    // A money label: a whole number followed by "$" ("-50$" reads -50).
    static std::optional<int64_t> Dollars(const engine::Node& node);

    bool CameraMoving() const;
    // The order panel's slot whose button reacts and whose name reads `drink`.
    engine::Node* SlotOf(const std::string& drink) const;
    // The bottle at the station of drink kind `kind` whose highlight glows (at the three-shot
    // station the tonic too), or nullptr.
    engine::Node* HighlightedBottle(int32_t kind) const;
    // The glass set out at the station of drink kind `kind`, or nullptr.
    engine::Node* Glass(int32_t kind) const;
    // Ice cubes the glass took in (its children after its own four).
    static int CubesIn(const engine::Node& glass);
    bool CoinsFlying() const;

private:
    engine::Node* Require(const char* path) const;

    engine::Engine& m_engine;
};

}  // namespace autoplay
