#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/presentation/Tutorial.h"
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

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
    // Measures the next hint's points from where this node is on the screen (a rectangle's
    // centre, or a scene node as the main camera sees it), and the hand follows it while the
    // hint runs: the highlighted bottle while the camera comes round, the key to press next.
    // Used up by that hint.
    engine::Node* handTarget = nullptr;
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
    // Writes the id and the target, then enables.
    void EnableTutorialOn(int32_t id, engine::Node* target);
    // Keeps the running hint's hand out of sight while held, its delay and motion going on:
    // for a hint that shows only at the right moments. Each new hint starts let go.
    void HoldHand(bool held);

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
    std::optional<engine::Vec2> TargetPoint() const;
    void FollowTarget();

    engine::Vec2 m_offset{};  // the current hint's share of handOffset and of its target
    engine::Node* m_target = nullptr;
    engine::Vec2 m_targetAt{};  // where the target was last seen, from the hand's anchor
    bool m_handShown = false;   // shown but for a hold
    bool m_held = false;
};

}  // namespace game
