#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
}

namespace game {

// The day-end panel: each time it opens it shows the coming day and the day's income.
class DayEndController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    engine::Text* nextDayAgentaText = nullptr;
    engine::Text* earnedMoneyText = nullptr;

    void OnActivate() override;
};

}  // namespace game
