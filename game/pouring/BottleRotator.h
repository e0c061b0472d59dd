#pragma once

#include <cstdint>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Node;
}

namespace game {

// The tilt control: a full-screen control that turns the picked bottle (or the tonic bottle,
// or the mixer) while the player drags vertically, and starts the station's pour once the
// node has turned far enough from its start rotation.
class BottleRotator : public engine::Component {
public:
    enum class Bottles : int32_t { Mixer = 0, Tonic = 1, OneShot = 2, TwoShot = 3, ThreeShot = 4 };

    static void Describe(engine::TypeInfo& t);

    static inline BottleRotator* Instance = nullptr;
    // The node to tilt and its kind; set by the station before SetBottleFunc.
    static inline engine::Node* bottle = nullptr;
    static inline Bottles Bottle = Bottles::OneShot;

    // Kept unnormalised: the thresholds are measured from the stored components.
    engine::Quat startRot;
    bool m_Rotatable = false;
    // Authored: degrees per pixel of pointer movement per second of fixed step.
    float rotateSpeed = 0;
    float previousMousePosY = 0;
    float mouseMoveAmountY = 0;
    engine::ActionList<BottleRotator> UpdateAction;
    engine::ActionList<BottleRotator> InputAction;

    void SetBottleFunc();
    static void WaitForMixerDrainAnim();

    static void ResetRunState();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerLeave(const engine::PointerEvent& event) override;

private:
    void NormalBottleRotateFunc();
    void TonicBottleRotateFunc();
    void TwoShotBottleRotateFunc();
    void ThreeShotBottleRotateFunc();
    void MixerBottleRotateFunc();

    void StartLiquidFlow();
    void StartTonicLiquidFlow();
    void StartTwoShotLiquidFlow();
    void StartThreeShotLiquidFlow();
    // What every flow starter does after the station's call.
    void EndTilt();

    void GetInputPC();
    void GetInputMobile();
    // The turn of this frame from the pointer's movement: s of the rotate functions.
    float ReadTurn();

    engine::Sequence WaitForTonicBottle();
    engine::Sequence MixerDrainDelay();
};

}  // namespace game
