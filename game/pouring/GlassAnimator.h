#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace game {

// The wobble of the glass contents, on the glass's liquid masker: each landing ice cube
// strengthens it; it swings forward and back, then backward and back, and once the strength
// has decayed it stops at the next middle pose.
class GlassAnimator : public engine::Component {
public:
    enum class States : int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

    static void Describe(engine::TypeInfo& t);

    // Authored, but speedMultiplier, which the cubes raise and time lowers.
    float maxRotateDegree = 0;
    float speedMultiplier = 0;
    float rotateSpeed = 0;
    float moveSpeed = 0;
    float scaleSpeed = 0;
    engine::Vec3 startPos{1, 1, 1};
    engine::Vec3 startScale{1, 1, 1};
    // The strength has decayed to 3 or less: stop at the next rest point.
    bool m_End = false;
    bool m_Enable = true;
    float rotateAmount = 0;
    States state = States::First;

    void IncreaseSpeed();

    void OnActivate() override;
    void OnFrame() override;

private:
    void FirstState(float dt);
    void SecondState(float dt);
    void ThirdState(float dt);
    void FourthState(float dt);
    // One frame of a state's swing, by the signs of its turn, z movement and z scale;
    // true once the state has turned maxRotateDegree.
    bool Swing(float dt, float turnSign, float moveSign, float scaleSign);
    // At the end of Second or Fourth: rest when the wobble is ending, else go on to `next`.
    void EndSwingBack(States next);
    void Rest();
};

}  // namespace game
