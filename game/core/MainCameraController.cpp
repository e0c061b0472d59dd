/*
 * Plays camera clips on request and passes their events on to the canvas, the tutorial and
 * GameManager. A requester writes animName and calls ProcessAnimation, which hands the name to the
 * clip player found in OnCreate.
 */
#include "game/core/MainCameraController.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

// Clips find these operations by the quoted names, so renaming one breaks the clips that use it.
void MainCameraController::Describe(engine::TypeInfo& t) {
    t.Operation("DisableSwippingMachine", &MainCameraController::DisableSwippingMachine);
    t.Operation("EnablePriceText", &MainCameraController::EnablePriceText);
    t.Operation("DisablePriceText", &MainCameraController::DisablePriceText);
    t.Operation("EnableDrinkUnlockUI", &MainCameraController::EnableDrinkUnlockUI);
    t.Operation("EndDrinkUnlockUiClosing", &MainCameraController::EndDrinkUnlockUiClosing);
    t.Operation("EnableBottleRotatortutorial", &MainCameraController::EnableBottleRotatortutorial);
    t.Operation("EnableTwoShotIceTutorial", &MainCameraController::EnableTwoShotIceTutorial);
}

void MainCameraController::OnCreate() {
    Instance = this;
    animations = GetNode().GetComponent<engine::ClipPlayer>();
    animName = "Empty";
}

// Only the current instance clears the shared pointers, so a replaced camera cannot cut off its
// successor.
void MainCameraController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    animations = nullptr;
}

void MainCameraController::ResetRunState() {
    Instance = nullptr;
    animations = nullptr;
    animName = "Empty";
}

// "Empty" returns before the clip player is touched; any other name needs OnCreate to have run.
// The name is kept afterwards, so another call replays the clip.
void MainCameraController::ProcessAnimation() {
    if (animName == "Empty") return;
    animations->Play(animName);
}

void MainCameraController::DisableSwippingMachine() {
    CanvasController::DisableSwippingMachine();
}

void MainCameraController::EnablePriceText() {
    CanvasController::EnablePriceText();
}

void MainCameraController::DisablePriceText() {
    CanvasController::DisblePriceText();
}

// Second half of the unlock route begun in GameManager::EndServing: the served customer leaves
// while the panel opens.
void MainCameraController::EnableDrinkUnlockUI() {
    CanvasController::Instance->EnableDrinkUnlockUI();
    GameManager::SendCustomerAway();
}

void MainCameraController::EndDrinkUnlockUiClosing() {
    GameManager::CloseDrinkUnlockPanel();
}

void MainCameraController::EnableBottleRotatortutorial() {
    TutorialCanvasContoller::Instance->EnableTutorial();
}

void MainCameraController::EnableTwoShotIceTutorial() {
    TutorialCanvasContoller::Instance->EnableTutorial();
}

}  // namespace game
