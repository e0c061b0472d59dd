#include "game/mixing/LemonRotator.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void LemonRotator::Describe(engine::TypeInfo&) {}

void LemonRotator::OnCreate() {
    Instance = this;
}

void LemonRotator::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    lemon = nullptr;
}

ENGINE_REGISTER_COMPONENT(LemonRotator)

}  // namespace game
