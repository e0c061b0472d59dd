#pragma once

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Node;
}

namespace game {

// The stirring step of a two-shot drink, on the full-screen stirring control: the stick in
// the glass follows the drag inside a small square; once more than 4 s of stirring moves
// have added up, the stick is put away and the ice step opens.
class StickMixer : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Authored.
    engine::Node* stick = nullptr;
    // Stick travel along its local x (z) per pixel of horizontal (vertical) pointer movement.
    float moveSpeedX = 0;
    float moveSpeedY = 0;
    // The stick moves towards a bound while it has not passed it: local x and z within about
    // MinXPos..-MinXPos and MinZPos..-MinZPos.
    float MinXPos = -0.33f;
    float MinZPos = -0.33f;

    bool m_Moveable = false;
    engine::Vec3 previousMousePos;
    engine::Vec3 force;
    // Seconds of stirring moves in this activation.
    float mixedAmount = 0;
    engine::ActionList<StickMixer> InputAction;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

private:
    static constexpr float kStirSeconds = 4;
    static constexpr float kStirSoundSeconds = 0.5f;

    void GetInputPC();
    void GetInputMobile();
    void ReadMove(engine::Vec2 position);
    void MoveStick();
    void FinishStirring();

    // The finger that stirs; another finger's presses and releases change nothing.
    int m_pointerId = 0;
};

}  // namespace game
