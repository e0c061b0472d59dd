#pragma once

#include "platform/core/Component.h"

namespace engine {
class Node;
}

namespace game {

// The lemon garnish: after the ice, the glass's lemon section turns about its vertical axis
// until the player taps; the angle where it stopped is rated "PERFECT", "GOOD" or
// "RIDICULOUS" on the rating label. Child 0 holds the tap hint, shown once turning starts.
class LemonRotator : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);
    static void ResetRunState();

    static inline LemonRotator* Instance = nullptr;
    // The lemon slice in the order's glass (its child 3, child 0) and the section that turns.
    static inline engine::Node* lemon = nullptr;
    static inline engine::Node* lemonSection = nullptr;

    bool m_Rotate = false;
    // Authored: degrees per second.
    float rotateSpeed = 0;

    // The rating of a stop at `y` degrees (0 <= y < 360).
    static const char* Rating(float y);

    static void StartLemonRotation();
    void TapDetectorButton();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Sequence WaitForCameraMove();
};

}  // namespace game
