/*
 * Takes a two-shot order through its bottles, then to stirring and, once the ice is in, to the
 * lemon. LetBottleGoBack drives the pouring: it counts fillSteps down and either lights the next
 * bottle or opens the stick control, whose StickMixer leads on to the ice. FinishIce closes that
 * step and hands the slice to LemonRotator.
 */
#include "game/mixing/TwoShotDrinksCounter.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/LemonRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"

namespace game {

namespace {

constexpr int32_t kTiltTutorialID = 1;
constexpr int32_t kStirTutorialID = 7;

void PlayCameraClip(const char* name) {
    MainCameraController::animName = name;
    MainCameraController::ProcessAnimation();
}

}  // namespace

void TwoShotDrinksCounter::Describe(engine::TypeInfo& t) {
    t.Base<DrinkStation>();
    t.Check(&DrinkStation::CheckBottles);
}

void TwoShotDrinksCounter::ResetRunState() {
    Instance = nullptr;
    currentDrink = 0;
    fillSteps = 0;
}

void TwoShotDrinksCounter::OnCreate() {
    DrinkStation::OnCreate();
    Instance = this;
}

void TwoShotDrinksCounter::OnDestroy() {
    DrinkStation::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void TwoShotDrinksCounter::EnableBottleEffector() {
    LightBottle();
}

void TwoShotDrinksCounter::BottleButton() {
    PickBottle("TwoShotBottleAnim", BottleRotator::Bottles::TwoShot, kTiltTutorialID);
}

void TwoShotDrinksCounter::EnableBottleLiquidFlow() {
    PourBottle();
}

void TwoShotDrinksCounter::LetBottleGoBack() {
    SendBottleBack();
    // With a list of 3, 5 the 5 is poured first at fillSteps 2; its return makes that 1 and picks
    // index 0, the 3, and the next return makes it 0 and opens the stirring.
    fillSteps -= 1;
    if (fillSteps <= 0) {
        // Cleared here so that the next drink's first pour starts with false.
        m_MixDrinks = false;
        CanvasController::Instance->EnableStickMixer();
        PlayCameraClip("TwoShotMixAnim");
        TutorialCanvasContoller::Instance->tutorialID = kStirTutorialID;
        TutorialCanvasContoller::Instance->EnableTutorial();
        return;
    }
    m_MixDrinks = true;
    currentDrink = GameManager::currentCustomer->allDrinks.at(static_cast<size_t>(fillSteps - 1));
    PlayCameraClip("TwoShotBottleRepeatAnim");
    EnableBottleEffector();
}

// Three cubes in: the lemon slice of the glass starts turning.
void TwoShotDrinksCounter::FinishIce() {
    CanvasController::Instance->DisableIceCubeRaycaster();
    PlayCameraClip("TwoShotLemonAnim");
    engine::Node* glass = Glass();
    engine::Node* section = glass ? glass->Child(3) : nullptr;
    // A glass without the section leaves null here rather than the last drink's slice; the turning
    // then does not start, though the camera clip has already been asked for.
    LemonRotator::lemon = section ? section->Child(0) : nullptr;
    if (!LemonRotator::Instance || !LemonRotator::lemon) return;
    LemonRotator::Instance->GetNode().SetActive(true);
    LemonRotator::StartLemonRotation();
}

}  // namespace game
