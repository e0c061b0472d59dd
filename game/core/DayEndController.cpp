#include "game/core/DayEndController.h"

#include <cstdint>
#include <limits>

#include "game/core/GameManager.h"
#include "game/core/LabelText.h"
#include "game/presentation/VisualEffectManager.h"
#include "platform/assets/TypeInfo.h"
#include "platform/ui/Text.h"

namespace game {

void DayEndController::Describe(engine::TypeInfo& t) {
    t.Field("nextDayAgentaText", &DayEndController::nextDayAgentaText);
    t.Field("earnedMoneyText", &DayEndController::earnedMoneyText);
}

// The panel opens just before the day is counted up, so the coming day is day + 1; the
// count stops at its largest value, as GameManager's does.
void DayEndController::OnActivate() {
    const int32_t day = GameManager::gameplayData->day;
    const int32_t nextDay = day < std::numeric_limits<int32_t>::max() ? day + 1 : day;
    nextDayAgentaText->text = LabelText::Day(nextDay);
    earnedMoneyText->text = LabelText::Money(GameManager::totalDailyIncome);
    VisualEffectManager::Instance->EnableAdIconBgEffect();
    VisualEffectManager::Instance->EnableDayEndShopIconBgEffect();
}

}  // namespace game
