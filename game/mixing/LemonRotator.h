#pragma once

#include "platform/core/Component.h"

namespace engine {
class Node;
}

namespace game {

// Placeholder for the later lemon garnish: keeps the slice the ice step hands over, turns nothing
// yet.
class LemonRotator : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline LemonRotator* Instance = nullptr;
    // The lemon slice in the order's glass.
    static inline engine::Node* lemon = nullptr;

    static void StartLemonRotation() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
