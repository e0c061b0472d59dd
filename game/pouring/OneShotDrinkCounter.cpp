#include "game/pouring/OneShotDrinkCounter.h"

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/pouring/BottleController.h"
#include "game/pouring/BottleRotator.h"
#include "game/presentation/TutorialCanvasContoller.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {

constexpr const char* kHighlightColor = "_BaseColor";
constexpr float kHighlightPeak = 0.3f;
constexpr int32_t kTiltTutorialID = 3;
constexpr int32_t kIceTutorialID = 4;

int32_t DrinkID() {
    return GameManager::currentCustomer->drinkID;
}

}  // namespace

void OneShotDrinkCounter::Describe(engine::TypeInfo& t) {
    t.Field("colorIncreaseSpeed", &OneShotDrinkCounter::colorIncreaseSpeed);
    t.Field("bottlesGoBackAnimNames", &OneShotDrinkCounter::bottlesGoBackAnimNames);
    t.Operation("EnableBottleEffector", &OneShotDrinkCounter::EnableBottleEffector);
    t.Operation("BottleButton", &OneShotDrinkCounter::BottleButton);
    t.Operation("EnableBottleLiquidFlow", &OneShotDrinkCounter::EnableBottleLiquidFlow);
    t.Operation("LetBottleGoBack", &OneShotDrinkCounter::LetBottleGoBack);
}

void OneShotDrinkCounter::OnCreate() {
    Instance = this;
    bottleController = GetNode().GetComponent<BottleController>();
    for (size_t i = 0; i < bottleEffectorMaterials.size(); ++i) {
        engine::Node* highlight = Highlight(static_cast<int32_t>(i));
        auto* renderer = highlight ? highlight->GetComponent<engine::MeshRenderer>() : nullptr;
        bottleEffectorMaterials[i] = renderer ? &renderer->GetMaterial() : nullptr;
    }
}

// Authored away from the counter; an order of this kind brings the station there.
void OneShotDrinkCounter::OnFirstFrame() {
    GetNode().SetWorldPosition(GetNode().WorldPosition() - engine::Vec3{0, 0, 10});
}

void OneShotDrinkCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Node* OneShotDrinkCounter::BottleNode(int32_t index) const {
    engine::Node* row = GetNode().Child(1);
    return row ? row->Child(static_cast<size_t>(index)) : nullptr;
}

engine::Node* OneShotDrinkCounter::Highlight(int32_t index) const {
    engine::Node* b = BottleNode(index);
    return b ? b->Child(1) : nullptr;
}

void OneShotDrinkCounter::EnableBottleEffector() {
    engine::Node* b = BottleNode(DrinkID());
    b->Child(1)->SetActive(true);
    bottleEffectorColor = {1, 1, 1, 0};
    inverse = false;
    m_EffectorAnim = true;
    CanvasController::bottleRaycaster->SetActive(true);
    CanvasController::targetBottleName = b->Name();
    StartSequence(BottleEffectorAnim());
}

void OneShotDrinkCounter::SetHighlightColor() {
    engine::Material* material = bottleEffectorMaterials.at(static_cast<size_t>(DrinkID()));
    if (material) material->SetColor(kHighlightColor, bottleEffectorColor);
}

// The glow's alpha swings between 0 and 0.3, passing each end by up to one frame's step.
engine::Sequence OneShotDrinkCounter::BottleEffectorAnim() {
    while (m_EffectorAnim) {
        const float step = GetEngine().Clock().FrameTime() * colorIncreaseSpeed;
        if (inverse) {
            bottleEffectorColor.a -= step;
            SetHighlightColor();
            if (bottleEffectorColor.a <= 0) inverse = false;
        } else {
            bottleEffectorColor.a += step;
            SetHighlightColor();
            if (bottleEffectorColor.a >= kHighlightPeak) inverse = true;
        }
        co_await engine::WaitFrame();
    }
    Highlight(DrinkID())->SetActive(false);
}

void OneShotDrinkCounter::BottleButton() {
    engine::Node* b = BottleNode(DrinkID());
    m_EffectorAnim = false;
    b->GetComponent<engine::ClipPlayer>()->Play();
    MainCameraController::animName = "OneShotBottleAnim";
    MainCameraController::ProcessAnimation();
    CanvasController::bottleRaycaster->SetActive(false);
    BottleRotator::bottle = b;
    BottleRotator::Bottle = BottleRotator::Bottles::OneShot;
    BottleRotator::Instance->GetNode().SetActive(true);
    BottleRotator::Instance->SetBottleFunc();
    TutorialCanvasContoller::Instance->tutorialID = kTiltTutorialID;
}

void OneShotDrinkCounter::EnableBottleLiquidFlow() {
    engine::Node* stream = BottleNode(DrinkID())->Child(2)->Child(0);
    bottleController->liquid = stream;
    stream->SetActive(true);
    bottleController->ManuelEnable();
    bottleController->SetEnabled(true);
}

void OneShotDrinkCounter::LetBottleGoBack() {
    const auto id = static_cast<size_t>(DrinkID());
    BottleNode(DrinkID())->GetComponent<engine::ClipPlayer>()->Play(bottlesGoBackAnimNames.at(id));
    CanvasController::Instance->EnableIceCubeRaycaster();
    TutorialCanvasContoller::Instance->tutorialID = kIceTutorialID;
    TutorialCanvasContoller::Instance->EnableTutorial();
}

ENGINE_REGISTER_COMPONENT(OneShotDrinkCounter)

}  // namespace game
