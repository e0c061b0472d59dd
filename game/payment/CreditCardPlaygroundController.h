#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {
class Node;
}

namespace game {

// The card swipe area: dragging up over it pushes the credit card forward; once the card
// is through, the payment finishes and the camera goes to the order's station.
class CreditCardPlaygroundController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    // Local z the card has to reach for the swipe to count.
    static constexpr float kSwipeEndZ = 0.16f;
    // World metres per pixel of vertical pointer movement where no camera shows the card.
    static constexpr float kMetresPerPixel = 0.0005f;

    bool m_Moveable = false;
    bool m_swipeHeard = false;  // this press has played the swipe sound
    float mouseMoveAmountY = 0;
    float previousMousePosY = 0;
    // Authored: the card that is dragged.
    engine::Node* creditCard = nullptr;
    // The card's pose when the area was shown; a release over the area restores it.
    engine::Vec3 startpos;
    engine::Vec3 startRot;
    // The pointer reader, chosen once on creation.
    void (CreditCardPlaygroundController::*InputUpdateAction)() = nullptr;

    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerLeave(const engine::PointerEvent& event) override;

private:
    void PcUpdateFunc();
    void MobileUpdateFunc();
    void DragCard(float pointerY);
    float MetresPerPixel() const;
    void FinishPayment();
    void StartOrderStation();
};

}  // namespace game
