#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace game {

// Placeholder for the later tutorial hand: keeps the id the callers write, shows nothing yet.
class TutorialCanvasContoller : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline TutorialCanvasContoller* Instance = nullptr;

    int32_t tutorialID = 0;

    void EnableTutorial() {}
    void BreakTutorial() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
