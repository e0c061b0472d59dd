#include "game/pouring/GlassIceDetector.h"

#include <initializer_list>

#include "game/core/CanvasController.h"
#include "game/core/GameManager.h"
#include "game/core/MainCameraController.h"
#include "game/mixing/LemonRotator.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/GlassAnimator.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {

// Follows child indices down from the component's node; nullptr where a step is missing.
engine::Node* Descendant(const engine::Component* from, std::initializer_list<size_t> path) {
    engine::Node* node = from ? &from->GetNode() : nullptr;
    for (size_t index : path)
        node = node ? node->Child(index) : nullptr;
    return node;
}

void PlayCameraClip(const char* name) {
    MainCameraController::animName = name;
    MainCameraController::ProcessAnimation();
}

}  // namespace

void GlassIceDetector::Describe(engine::TypeInfo&) {}

void GlassIceDetector::OnFirstFrame() {
    engine::Node* glass = GetNode().Parent();
    engine::Node* masker = glass ? glass->Child(0) : nullptr;
    animator = masker ? masker->GetComponent<GlassAnimator>() : nullptr;
}

void GlassIceDetector::OnActivate() {
    iceCubesInGlass = 0;
}

void GlassIceDetector::OnTriggerEnter(engine::Collider& other) {
    engine::Node& cube = other.GetNode();
    if (cube.Layer() != IceCubeRaycaster::kIceLayer || IceCubeRaycaster::m_IceSelected) return;
    iceCubesInGlass += 1;
    if (animator) animator->IncreaseSpeed();
    TakeIntoGlass(cube);
    if (iceCubesInGlass < kCubesPerDrink) return;
    switch (GameManager::currentCustomer->sipiciesID) {
        case 0:
            FinishOneShot();
            break;
        case 1:
            FinishTwoShot();
            break;
        case 2:
            FinishThreeShot();
            break;
        default:
            break;
    }
}

// The cube stays in the glass, centred front to back.
void GlassIceDetector::TakeIntoGlass(engine::Node& cube) {
    if (!IceCubeRaycaster::glass) return;
    cube.SetParent(IceCubeRaycaster::glass, true);
    engine::Vec3 local = cube.LocalPosition();
    cube.SetLocalPosition({local.x, local.y, 0});
}

void GlassIceDetector::FinishOneShot() {
    PlayCameraClip("OneShotFinish");
    GameManager::glass = Descendant(OneShotDrinkCounter::Instance, {2, 0});
    GameManager::ServeDrink();
    CanvasController::Instance->DisableIceCubeRaycaster();
}

void GlassIceDetector::FinishTwoShot() {
    CanvasController::Instance->DisableIceCubeRaycaster();
    PlayCameraClip("TwoShotLemonAnim");
    // The lemon slice in the glass's lemon section.
    LemonRotator::lemon = Descendant(TwoShotDrinksCounter::Instance, {2, 0, 3, 0});
    if (LemonRotator::Instance) LemonRotator::Instance->GetNode().SetActive(true);
    LemonRotator::StartLemonRotation();
}

void GlassIceDetector::FinishThreeShot() {
    CanvasController::Instance->DisableIceCubeRaycaster();
    PlayCameraClip("ThreeShotFinishAnim");
    GameManager::glass = Descendant(ThreeShotDrinksCounter::Instance, {3, 0});
    GameManager::ServeDrink();
}

ENGINE_REGISTER_COMPONENT(GlassIceDetector)

}  // namespace game
