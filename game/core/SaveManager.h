#pragma once

#include "game/core/GameplayData.h"
#include "platform/core/Component.h"

namespace game {

// Start-up scene: restores the saved progress into the gameplay record, then loads the bar.
class SaveManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    GameplayData* data = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace game
