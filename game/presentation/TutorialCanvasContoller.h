#pragma once

#include <cstdint>
#include <vector>

#include "game/presentation/Tutorial.h"
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

// The tutorial hand: the code that reaches a step writes its id and enables the component,
// the code that sees the step done breaks it off. On days 1 and 2 the hand shows at once;
// from day 3 on only after 5 s, so a player who acts quickly never sees it.
class TutorialCanvasContoller : public engine::Component {
public:
    static constexpr float kDelaySeconds = 5.0f;
    static constexpr float kSingleTouchSeconds = 3.0f;
    static constexpr float kSwingHalfPeriod = 0.15f;
    static constexpr float kReturnDistance = 20.0f;
    static constexpr float kCircleStepDegrees = 3.0f;

    static void Describe(engine::TypeInfo& t);

    static inline TutorialCanvasContoller* Instance = nullptr;

    // Authored.
    std::vector<Tutorial> allTutorials;
    // Written by the callers.
    int32_t tutorialID = 0;
    // Moves the next hint's points by this much (the order panel's slot of the ordered
    // drink); used up by that hint.
    engine::Vec2 handOffset{};
    // Run state.
    engine::RectTransform* hand = nullptr;
    engine::ActionList<TutorialCanvasContoller> UpdateAction;
    engine::Vec2 startPos{};
    engine::Vec2 EndPos{};
    engine::Vec2 dir{};
    int32_t tutorialType = 0;
    float moveSpeed = 0.0f;
    float timer = 0.0f;
    float delayTimer = 0.0f;
    bool boolean = false;
    bool delay = false;

    void EnableTutorial();
    void BreakTutorial();

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void LinearMovement();
    void CircularMovement();
    void SwingMovement();
    void SingleTouchWithDelay();

private:
    bool WaitingForDelay(float dt);
    void MoveHand(engine::Vec2 by);
    void ShowHand(bool shown);
    void SetMotion(void (TutorialCanvasContoller::*motion)());

    engine::Vec2 m_offset{};  // the current hint's share of handOffset
};

}  // namespace game
