#include "game/mixing/TwoShotDrinksCounter.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void TwoShotDrinksCounter::Describe(engine::TypeInfo&) {}

void TwoShotDrinksCounter::OnCreate() {
    Instance = this;
}

void TwoShotDrinksCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(TwoShotDrinksCounter)

}  // namespace game
