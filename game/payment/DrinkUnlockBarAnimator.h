#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

// The unlock panel's progress bar: fills from empty up to the drink's progress, in the same
// time for any multiple of 25 points. Authored disabled: the panel enables it once per
// opening, after raising the progress, and it disables itself when the bar is full.
class DrinkUnlockBarAnimator : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::Image* proccesBar = nullptr;
    int32_t AnimSpeed = 0;
    engine::Node* drinkUnlockedText = nullptr;
    // Taken on activation.
    int32_t animSpeedMultiplier = 0;
    int32_t procces = 0;

    void OnActivate() override;
    void OnFrame() override;
};

}  // namespace game
