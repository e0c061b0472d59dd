/*
 * Matches a press against the published bottle by node name, then hands over to the station of the
 * current order. A miss or another name ends the press silently, so the pick sound is heard for
 * the right bottle alone.
 */
#include "game/pouring/BottleRaycaster.h"

#include "game/core/CanvasController.h"
#include "game/core/DrinkStation.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"

namespace game {

void BottleRaycaster::Describe(engine::TypeInfo& t) {
    t.Field("layer", &BottleRaycaster::layer);
    t.Field("mainCam", &BottleRaycaster::mainCam);
}

void BottleRaycaster::OnPointerDown(const engine::PointerEvent& event) {
    inputPos = event.position;
    RayCast();
}

void BottleRaycaster::RayCast() {
    ray = mainCam->ScreenPointToRay(inputPos);
    auto& physics = GetEngine().GetService<engine::PhysicsWorld>();
    if (!physics.Raycast(ray, kPickDistance, static_cast<uint32_t>(layer), hit)) return;
    // The collider hit may sit below the body's node, so that node supplies the name when there is
    // one.
    const engine::Node* picked = hit.rigidBodyNode ? hit.rigidBodyNode : hit.node;
    if (picked->Name() != CanvasController::targetBottleName) return;
    engine::Audio::Of(GetEngine()).Play("BottlePick");
    if (DrinkStation* station = DrinkStation::ForOrder()) station->BottleButton();
}

}  // namespace game
