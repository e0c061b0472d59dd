#include "game/presentation/VisualEffectManager.h"

#include "platform/assets/TypeInfo.h"

namespace game {

void VisualEffectManager::Describe(engine::TypeInfo&) {}

void VisualEffectManager::OnCreate() {
    Instance = this;
}

void VisualEffectManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

ENGINE_REGISTER_COMPONENT(VisualEffectManager)

}  // namespace game
