/*
 * Restoring happens in the creation callback and the scene change in the first-frame one, so scene
 * 1 is requested only after the gameplay record holds the saved progress.
 */
#include "game/core/SaveManager.h"

#include "game/core/SaveSystem.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"

namespace game {

void SaveManager::Describe(engine::TypeInfo& t) {
    t.Field("data", &SaveManager::data);
}

void SaveManager::OnCreate() {
    if (std::optional<SaveData> save = SaveSystem::LoadGame(); save && data)
        SaveSystem::Restore(*save, *data);
    if (!GetEngine().DevMode()) engine::Analytics::Instance().Initialize();
}

void SaveManager::OnFirstFrame() {
    GetEngine().LoadScene(1);
}

}  // namespace game
