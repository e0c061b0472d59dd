#include "game/pouring/IceCubeRaycaster.h"

#include "game/core/GameManager.h"
#include "game/mixing/ThreeShotDrinksCounter.h"
#include "game/mixing/TwoShotDrinksCounter.h"
#include "game/pouring/OneShotDrinkCounter.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace game {

namespace {

// Child 0 of the station's glass holder: the glass set out for the order.
engine::Node* StationGlass(const engine::Component* station, size_t holderChild) {
    if (!station) return nullptr;
    engine::Node* holder = station->GetNode().Child(holderChild);
    return holder ? holder->Child(0) : nullptr;
}

}  // namespace

void IceCubeRaycaster::Describe(engine::TypeInfo& t) {
    t.Field("mainCam", &IceCubeRaycaster::mainCam);
    t.Field("iceCubePrefab", &IceCubeRaycaster::iceCubePrefab);
    t.Field("cameraDepthOneShot", &IceCubeRaycaster::cameraDepthOneShot);
    t.Field("cameraDepthTwoShot", &IceCubeRaycaster::cameraDepthTwoShot);
    t.Field("cameraDepthThreeShot", &IceCubeRaycaster::cameraDepthThreeShot);
}

void IceCubeRaycaster::ResetRunState() {
    Instance = nullptr;
    glass = nullptr;
    m_IceSelected = false;
}

void IceCubeRaycaster::OnCreate() {
    Instance = this;
}

void IceCubeRaycaster::OnDestroy() {
    // The glass and a held cube go with the bar; the next bar starts with none.
    if (Instance == this) ResetRunState();
}

void IceCubeRaycaster::OnActivate() {
    if (!GameManager::currentCustomer) return;
    switch (GameManager::currentCustomer->sipiciesID) {
        case 0:
            cameraDepth = cameraDepthOneShot;
            glass = StationGlass(OneShotDrinkCounter::Instance, 2);
            break;
        case 1:
            cameraDepth = cameraDepthTwoShot;
            glass = StationGlass(TwoShotDrinksCounter::Instance, 2);
            break;
        case 2:
            cameraDepth = cameraDepthThreeShot;
            glass = StationGlass(ThreeShotDrinksCounter::Instance, 3);
            break;
        default:
            break;
    }
}

void IceCubeRaycaster::OnPointerDown(const engine::PointerEvent& event) {
    if (m_IceSelected) return;
    engine::RigidBody* picked = PickIce(event.position);
    if (!picked) return;
    ice = picked;
    ice->SetUseGravity(false);
    m_IceSelected = true;
}

engine::RigidBody* IceCubeRaycaster::PickIce(engine::Vec2 screenPoint) {
    if (!mainCam) return nullptr;
    auto& physics = GetEngine().GetService<engine::PhysicsWorld>();
    const uint32_t everyLayerButIgnored = ~(1u << engine::PhysicsWorld::kIgnoreRaycastLayer);
    engine::RaycastHit hit;
    if (!physics.Raycast(mainCam->ScreenPointToRay(screenPoint), kPickDistance,
                         everyLayerButIgnored, hit))
        return nullptr;
    engine::Node* hitNode = hit.rigidBodyNode ? hit.rigidBodyNode : hit.node;
    if (hitNode->Layer() == kIceLayer) return hitNode->GetComponent<engine::RigidBody>();
    if (hitNode->Layer() == kIceSourceLayer) return TakeNewCube(*hitNode);
    return nullptr;
}

engine::RigidBody* IceCubeRaycaster::TakeNewCube(engine::Node& iceSource) {
    if (!iceCubePrefab) return nullptr;
    engine::Node* cube = GetEngine().Instantiate(*iceCubePrefab, &iceSource);
    return cube->GetComponent<engine::RigidBody>();
}

void IceCubeRaycaster::OnFrame() {
    if (!m_IceSelected || !ice) return;
    engine::Vec2 pointer = engine::Input::Of(GetEngine()).MousePosition();
    positionFromCam = mainCam->ScreenToWorldPoint({pointer.x, pointer.y, cameraDepth});
    ice->MovePosition(positionFromCam);
}

// The cube is held until the finger lifts, over the control or not: then it falls.
void IceCubeRaycaster::OnPointerUp(const engine::PointerEvent&) {
    if (!ice) return;
    m_IceSelected = false;
    ice->SetUseGravity(true);
    ice = nullptr;
}

ENGINE_REGISTER_COMPONENT(IceCubeRaycaster)

}  // namespace game
