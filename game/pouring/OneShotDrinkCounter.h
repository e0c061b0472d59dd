#pragma once

#include "platform/core/Component.h"

namespace game {

// Placeholder for the later one-shot station: registers the station node, nothing more yet.
class OneShotDrinkCounter : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline OneShotDrinkCounter* Instance = nullptr;

    // Lights the bottle to pick; nothing yet in the placeholder.
    void EnableBottleEffector() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
