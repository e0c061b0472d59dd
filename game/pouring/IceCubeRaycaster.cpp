/*
 * Drags one rigid body at a time from press to release. Activation fetches the drag depth and the
 * glass from the order's station, a press picks or creates a cube, OnFrame moves it, and the
 * release hands it back to gravity. The static m_IceSelected and glass are shared with the
 * detector in the glass, so they must be right before a cube falls.
 */
#include "game/pouring/IceCubeRaycaster.h"

#include "game/core/DrinkStation.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

namespace game {

void IceCubeRaycaster::Describe(engine::TypeInfo& t) {
    t.Field("mainCam", &IceCubeRaycaster::mainCam);
    t.Field("iceCubePrefab", &IceCubeRaycaster::iceCubePrefab);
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
    const DrinkStation* station = DrinkStation::ForOrder();
    if (!station) return;
    cameraDepth = station->iceCameraDepth;
    glass = station->Glass();
}

void IceCubeRaycaster::OnPointerDown(const engine::PointerEvent& event) {
    // A second press must not replace the held cube: the release would then drop only the new one
    // and leave the first hanging without gravity.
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
    // One bit per layer, all set but the ignored one, so other objects can be hit too; the layer
    // tests below turn them down.
    const uint32_t everyLayerButIgnored = ~(1u << engine::PhysicsWorld::kIgnoreRaycastLayer);
    engine::RaycastHit hit;
    if (!physics.Raycast(mainCam->ScreenPointToRay(screenPoint), kPickDistance,
                         everyLayerButIgnored, hit))
        return nullptr;
    // Prefer the body's node, because the layer and the RigidBody are both looked up on it.
    engine::Node* hitNode = hit.rigidBodyNode ? hit.rigidBodyNode : hit.node;
    if (hitNode->Layer() == kIceLayer) return hitNode->GetComponent<engine::RigidBody>();
    if (hitNode->Layer() == kIceSourceLayer) return TakeNewCube(*hitNode);
    return nullptr;
}

engine::RigidBody* IceCubeRaycaster::TakeNewCube(engine::Node& iceSource) {
    if (!iceCubePrefab) return nullptr;
    // The cube starts as a child of the source and changes parent only when it lands in the glass.
    engine::Node* cube = GetEngine().Instantiate(*iceCubePrefab, &iceSource);
    return cube->GetComponent<engine::RigidBody>();
}

void IceCubeRaycaster::OnFrame() {
    if (!m_IceSelected || !ice) return;
    engine::Vec2 pointer = engine::Input::Of(GetEngine()).MousePosition();
    // The third component is the distance from the camera, which turns the flat pointer position
    // into a point in the scene.
    positionFromCam = mainCam->ScreenToWorldPoint({pointer.x, pointer.y, cameraDepth});
    ice->MovePosition(positionFromCam);
}

// The cube is held until the finger lifts, over the control or not: then it falls.
void IceCubeRaycaster::OnPointerUp(const engine::PointerEvent&) {
    if (!ice) return;
    // Cleared on release so that the detector counts the cube when it drops into the glass.
    m_IceSelected = false;
    ice->SetUseGravity(true);
    ice = nullptr;
}

}  // namespace game
