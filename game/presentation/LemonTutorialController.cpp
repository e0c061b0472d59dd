/*
 * Starts the lemon hint once per activation, when the rotator reports turning, then each frame
 * holds or releases the hand according to the slice's current rating.
 */
#include "game/presentation/LemonTutorialController.h"

#include <string_view>

#include "game/mixing/LemonRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

void LemonTutorialController::Describe(engine::TypeInfo&) {}

void LemonTutorialController::OnCreate() {
    m_rotator = GetNode().GetComponent<LemonRotator>();
}

void LemonTutorialController::OnActivate() {
    m_started = false;
}

void LemonTutorialController::OnFrame() {
    if (!m_rotator || !m_rotator->m_Rotate || !TutorialCanvasContoller::Instance) return;
    if (!m_started) {
        m_started = true;
        TutorialCanvasContoller::Instance->EnableTutorialOn(kTutorialID, LemonRotator::lemon);
    }
    // Runs after the enabling above, since a new hint resets the hold. The ownership test keeps
    // another step's hint from being hidden.
    if (OwnHint()) TutorialCanvasContoller::Instance->HoldHand(!Facing());
}

void LemonTutorialController::OnDeactivate() {
    // Breaks off only its own hint; one that has since taken the hand runs on.
    if (m_started && OwnHint()) TutorialCanvasContoller::Instance->BreakTutorial();
}

bool LemonTutorialController::OwnHint() const {
    const TutorialCanvasContoller* tutorial = TutorialCanvasContoller::Instance;
    return tutorial && tutorial->Enabled() && tutorial->tutorialID == kTutorialID;
}

bool LemonTutorialController::Facing() {
    const float y = engine::EulerAngles(LemonRotator::lemonSection->LocalRotation()).y;
    // The view makes this compare the text, not the pointers.
    return std::string_view(LemonRotator::Rating(y)) == "PERFECT";
}

}  // namespace game
