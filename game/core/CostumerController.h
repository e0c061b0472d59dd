#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class CharacterStateMachine;
class ClipOverrides;
}  // namespace engine

namespace game {

// A customer: walks to the counter, turns to it, orders an unlocked drink, waits, receives
// the drink and walks away out of view.
class CostumerController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    engine::CharacterStateMachine* animator = nullptr;
    engine::ClipOverrides* overrider = nullptr;
    int32_t walkSpeed = 0;      // world units per second
    int32_t rotationSpeed = 0;  // degrees per second
    int32_t drinkID = 0;        // catalogue index of the order

    void StartGoingAway();
    void ReceiveDrink();

    void OnFirstFrame() override;

private:
    void SetAnimationClips();
    void Order();
    engine::Sequence ApproachingToCounter();
    engine::Sequence GoAway();
    // The y angle of the world rotation, in [0, 360).
    float Heading() const;
    void WalkStep();
    void Turn(float degrees);
    float FrameTime() const;
};

}  // namespace game
