#pragma once

#include "platform/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

// The drink-unlocked text: grows to full size, holds 1.5 s, shrinks and hides itself.
class DrinkUnlockedTextController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::RectTransform* textRect = nullptr;
    float scaleSpeed = 0.0f;  // scale units per second
    // Run state.
    bool inverse = false;  // shrinking
    bool disable = false;  // full size reached, holding
    float timer = 0.0f;    // seconds held at full size

    void OnActivate() override;
    void OnFrame() override;
};

}  // namespace game
