#include "game/mixing/ThreeShotDrinksCounter.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void ThreeShotDrinksCounter::Describe(engine::TypeInfo&) {}

void ThreeShotDrinksCounter::OnCreate() {
    Instance = this;
}

void ThreeShotDrinksCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(ThreeShotDrinksCounter)

}  // namespace game
