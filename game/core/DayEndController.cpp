#include "game/core/DayEndController.h"

#include <cstdint>
#include <string>

#include "game/core/GameManager.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/ui/Text.h"

namespace game {

void DayEndController::Describe(engine::TypeInfo& t) {
    t.Field("nextDayAgentaText", &DayEndController::nextDayAgentaText);
    t.Field("earnedMoneyText", &DayEndController::earnedMoneyText);
}

// The panel opens just before the day is counted up, so the coming day is day + 1.
void DayEndController::OnActivate() {
    // 64 bits: a saved day of INT32_MAX must not overflow.
    const int64_t nextDay = int64_t{GameManager::gameplayData->day} + 1;
    nextDayAgentaText->text = (nextDay > 9 ? "" : "0") + std::to_string(nextDay);
    earnedMoneyText->text = std::to_string(GameManager::totalDailyIncome) + "$";
    VisualEffectManager::Instance->EnableAdIconBgEffect();
    VisualEffectManager::Instance->EnableDayEndShopIconBgEffect();
}

ENGINE_REGISTER_COMPONENT(DayEndController)

}  // namespace game
