#pragma once

#include "platform/core/Component.h"

namespace game {

// The counter: turns the order just taken into the station set-up and the order panel.
class CounterManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline CounterManager* Instance = nullptr;

    void RequestDrink();

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
