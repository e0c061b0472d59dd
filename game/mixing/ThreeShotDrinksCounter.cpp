/*
 * Takes a three-shot order through its station, stage by stage. A picked bottle is poured and sent
 * back, and LetBottleGoBack either lights the next one or, with no pours left, starts MixerShaker.
 * EnableMixerLiquidFlow then starts MixerDrainer and tells it whether the order takes tonic; the
 * tonic has its own highlight, pick, pour and return, and FinishIce serves the glass. Progress
 * lives in the static fillSteps and currentDrink, while m_TonicBottle decides which way a pick
 * goes.
 */
#include "game/mixing/ThreeShotDrinksCounter.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayData.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/MixerDrainer.h"
#include "game/mixing/MixerShaker.h"
#include "game/pouring/BottleController.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

constexpr size_t kMixerChild = 2;
constexpr size_t kTonicChild = 5;
// The tonic's highlight material follows the seven bottles' in bottleEffectorMaterials.
constexpr size_t kTonicMaterial = 7;
constexpr int32_t kTiltTutorialID = 2;
constexpr int32_t kTonicIceTutorialID = 9;
constexpr int32_t kTonicPickTutorialID = 14;
constexpr int32_t kTonicTiltTutorialID = 15;
constexpr float kTonicHighlightPeak = 0.1f;
const engine::Vec3 kMixerPlace{1.268f, 0, 0.09f};

// Whether the catalogue entry of the order at the counter takes the tonic.
bool OrderHasTonic() {
    const GameplayData* data = GameManager::gameplayData;
    // A negative index turns into a huge size_t here, so the range test below answers false for it
    // too. currentCustomer must be set.
    const auto index = static_cast<size_t>(GameManager::currentCustomer->drinkIndexInList);
    return data && index < data->AllDrinks.size() && data->AllDrinks[index].tonic;
}

void PlayCameraClip(const char* name) {
    MainCameraController::animName = name;
    MainCameraController::ProcessAnimation();
}

}  // namespace

void ThreeShotDrinksCounter::Describe(engine::TypeInfo& t) {
    t.Base<DrinkStation>();
    // Renaming a method leaves its registered name as it is: these are separate strings, the
    // spelling Efector included.
    t.Operation("TonicBottleButton", &ThreeShotDrinksCounter::TonicBottleButton);
    t.Operation("EnableMixerLiquidFlow", &ThreeShotDrinksCounter::EnableMixerLiquidFlow);
    t.Operation("EnableTonicBottleEfector", &ThreeShotDrinksCounter::EnableTonicBottleEfector);
    t.Operation("EnableTonicBottleLiquidFlow",
                &ThreeShotDrinksCounter::EnableTonicBottleLiquidFlow);
    t.Operation("LetTonicBottleGoBack", &ThreeShotDrinksCounter::LetTonicBottleGoBack);
}

void ThreeShotDrinksCounter::ResetRunState() {
    // Static values outlive a station, and creating a new one sets only Instance, so the rest has
    // to be cleared here.
    Instance = nullptr;
    currentDrink = 0;
    fillSteps = 0;
    targetLiquidColor = {};
}

void ThreeShotDrinksCounter::OnCreate() {
    DrinkStation::OnCreate();
    Instance = this;
    engine::Node* tonic = TonicBottle();
    engine::Node* highlight = tonic ? tonic->Child(1) : nullptr;
    auto* renderer = highlight ? highlight->GetComponent<engine::MeshRenderer>() : nullptr;
    // Makes slot 7 exist before it is written and keeps the entries below it. A tonic without a
    // highlight or renderer leaves null there, which SetTonicHighlightColor skips.
    bottleEffectorMaterials.resize(kTonicMaterial + 1, nullptr);
    bottleEffectorMaterials[kTonicMaterial] = renderer ? &renderer->GetMaterial() : nullptr;
}

// The mixer stands at its place, whatever the last shake and drain left.
void ThreeShotDrinksCounter::OnActivate() {
    engine::Node* mixer = Mixer();
    if (!mixer) return;
    mixer->SetLocalPosition(kMixerPlace);
    mixer->SetLocalScale({1, 1, 1});
}

void ThreeShotDrinksCounter::OnDestroy() {
    DrinkStation::OnDestroy();
    // A newer station may already have put itself here, and destroying the old one must not clear
    // that.
    if (Instance == this) Instance = nullptr;
}

engine::Node* ThreeShotDrinksCounter::Mixer() const {
    return GetNode().Child(kMixerChild);
}

engine::Node* ThreeShotDrinksCounter::TonicBottle() const {
    return GetNode().Child(kTonicChild);
}

void ThreeShotDrinksCounter::EnableBottleEffector() {
    LightBottle();
}

void ThreeShotDrinksCounter::EnableTonicBottleEfector() {
    TonicBottle()->Child(1)->SetActive(true);
    bottleEffectorColor = {1, 1, 1, 0};
    m_TonicBottle = true;
    inverse = false;
    // Has to be true before the sequence starts, as its loop would otherwise end at once and hide
    // the highlight.
    m_EffectorAnim = true;
    CanvasController::bottleRaycaster->SetActive(true);
    CanvasController::targetBottleName = TonicBottle()->Name();
    StartSequence(TonicBottleEffectorAnim());
    TutorialCanvasContoller::Instance->EnableTutorialOn(kTonicPickTutorialID, TonicBottle());
}

void ThreeShotDrinksCounter::SetTonicHighlightColor() {
    engine::Material* material = bottleEffectorMaterials[kTonicMaterial];
    if (material) material->SetColor("_BaseColor", bottleEffectorColor);
}

// The tonic's glow swings between 0 and 0.1, passing each end by up to one frame's step.
engine::Sequence ThreeShotDrinksCounter::TonicBottleEffectorAnim() {
    while (m_EffectorAnim) {
        const float step = GetEngine().Clock().FrameTime() * colorIncreaseSpeed;
        // At colorIncreaseSpeed 0.1 and 0.02 s frames the step is 0.002: from 0.099 the alpha goes
        // to 0.101, inverse flips, and the next frame brings it back to 0.099.
        bottleEffectorColor.a += inverse ? -step : step;
        SetTonicHighlightColor();
        if (inverse && bottleEffectorColor.a <= 0)
            inverse = false;
        else if (!inverse && bottleEffectorColor.a >= kTonicHighlightPeak)
            inverse = true;
        co_await engine::WaitFrame();
    }
    // Reached on the first resume after TonicBottleButton clears m_EffectorAnim, so the highlight
    // goes out here and not in the pick itself.
    TonicBottle()->Child(1)->SetActive(false);
}

// The picker calls this for every pick; the one after the tonic's highlight is the tonic.
void ThreeShotDrinksCounter::BottleButton() {
    if (m_TonicBottle) {
        // Cleared so that the next drink's first pick is again an ordinary bottle.
        m_TonicBottle = false;
        TonicBottleButton();
        return;
    }
    PickBottle("TwoShotBottleAnim", BottleRotator::Bottles::ThreeShot, kTiltTutorialID);
}

void ThreeShotDrinksCounter::TonicBottleButton() {
    TutorialCanvasContoller::Instance->BreakTutorial();
    m_EffectorAnim = false;
    CanvasController::bottleRaycaster->SetActive(false);
    // BottleRotator::bottle must already hold the picked bottle; only its kind is set here, before
    // SetBottleFunc is called.
    BottleRotator::bottle->GetComponent<engine::ClipPlayer>()->Play();
    BottleRotator::Bottle = BottleRotator::Bottles::Tonic;
    BottleRotator::Instance->GetNode().SetActive(true);
    BottleRotator::Instance->SetBottleFunc();
    TutorialCanvasContoller::Instance->EnableTutorialOn(kTonicTiltTutorialID, nullptr);
}

void ThreeShotDrinksCounter::EnableBottleLiquidFlow() {
    // A tonic pour leaves this flag set, so an ordinary pour has to clear it.
    bottleController->m_Tonic = false;
    PourBottle();
}

void ThreeShotDrinksCounter::EnableTonicBottleLiquidFlow() {
    engine::Node* stream = TonicBottle()->Child(2)->Child(0);
    bottleController->liquid = stream;
    stream->SetActive(true);
    bottleController->m_Tonic = true;
    bottleController->ManuelEnable();
    bottleController->SetEnabled(true);
}

void ThreeShotDrinksCounter::EnableMixerLiquidFlow() {
    // MixerShaker hid this node and disabled itself at its hand-over; showing the node again is
    // for the drainer.
    engine::Node* shared = CanvasController::mixerShaker;
    shared->SetActive(true);
    targetLiquidColor = engine::Rgba::FromVec4(bottleController->GetTargetLiquidColor());
    auto* drainer = shared->GetComponent<MixerDrainer>();
    drainer->EnableTonic = OrderHasTonic();
    drainer->SetEnabled(true);
}

void ThreeShotDrinksCounter::LetBottleGoBack() {
    SendBottleBack();
    // The finished pour is taken off first. For a list of 4, 1, 6 fillSteps starts at 3 with 6
    // being poured; the returns make it 2 and pick 1, then 1 and pick 4, then 0 and start the
    // shake.
    fillSteps -= 1;
    if (fillSteps <= 0) {
        Mixer()->Child(0)->SetActive(true);
        Mixer()->GetComponent<engine::ClipPlayer>()->Play();
        CanvasController::mixerShaker->SetActive(true);
        CanvasController::mixerShaker->GetComponent<MixerShaker>()->SetEnabled(true);
        return;
    }
    currentDrink = GameManager::currentCustomer->allDrinks.at(static_cast<size_t>(fillSteps - 1));
    PlayCameraClip("TwoShotBottleRepeatAnim");
    EnableBottleEffector();
}

void ThreeShotDrinksCounter::LetTonicBottleGoBack() {
    TonicBottle()->GetComponent<engine::ClipPlayer>()->Play("TonikBottleGoBackAnim");
    CanvasController::Instance->EnableIceCubeRaycaster();
    TutorialCanvasContoller::Instance->tutorialID = kTonicIceTutorialID;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

void ThreeShotDrinksCounter::FinishIce() {
    CanvasController::Instance->DisableIceCubeRaycaster();
    PlayCameraClip("ThreeShotFinishAnim");
    // ServeDrink takes no argument, so the glass is put in this static before the call.
    GameManager::glass = Glass();
    GameManager::ServeDrink();
}

}  // namespace game
