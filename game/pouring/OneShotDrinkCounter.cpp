#include "game/pouring/OneShotDrinkCounter.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void OneShotDrinkCounter::Describe(engine::TypeInfo&) {}

void OneShotDrinkCounter::OnCreate() {
    Instance = this;
}

void OneShotDrinkCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(OneShotDrinkCounter)

}  // namespace game
