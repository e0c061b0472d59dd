#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class ClipPlayer;
}

namespace game {

// The camera director: plays the camera clip named in animName; the clips call back the
// operations below at their marked frames.
class MainCameraController : public engine::Component {
public:
    static void Describe(engine::TypeInfo& t);

    static inline MainCameraController* Instance = nullptr;
    // Written by the requester right before it calls ProcessAnimation.
    static inline std::string animName = "Empty";

    // Plays the clip named animName, replacing the one playing; "Empty" plays nothing.
    static void ProcessAnimation();

    // Clip events.
    void DisableSwippingMachine();
    void EnablePriceText();
    void DisablePriceText();
    void EnableDrinkUnlockUI();
    void EndDrinkUnlockUiClosing();
    void EnableBottleRotatortutorial();
    void EnableTwoShotIceTutorial();

    static void ResetRunState();

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline engine::ClipPlayer* animations = nullptr;
};

}  // namespace game
