#include "game/core/GameplayData.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void GameplayData::Describe(engine::TypeInfo& t) {
    t.Field("Glasses", &GameplayData::Glasses);
    t.Field("AllDrinks", &GameplayData::AllDrinks);
    t.Field("totalMoney", &GameplayData::totalMoney);
    t.Field("dailyCustomer", &GameplayData::dailyCustomer);
    t.Field("day", &GameplayData::day);
    t.Field("extraMoneyPerOrder", &GameplayData::extraMoneyPerOrder);
    t.Field("m_FirstOpen", &GameplayData::m_FirstOpen);
}

}  // namespace game
