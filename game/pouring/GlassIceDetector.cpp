/*
 * Counts cubes entering the trigger and passes each on: a sound, a push to the wobble, a new
 * parent. It depends on the ice control's statics, which tell it whether a cube is being held and
 * which glass takes the cubes.
 */
#include "game/pouring/GlassIceDetector.h"

#include "game/core/DrinkStation.h"
#include "game/pouring/GlassAnimator.h"
#include "game/pouring/IceCubeRaycaster.h"
#include "platform/assets/TypeInfo.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

namespace game {

void GlassIceDetector::Describe(engine::TypeInfo&) {}

void GlassIceDetector::OnFirstFrame() {
    // Relies on the node order: the wobble must be on the first child of this node's parent.
    // Without it the cubes still count.
    engine::Node* glass = GetNode().Parent();
    engine::Node* masker = glass ? glass->Child(0) : nullptr;
    animator = masker ? masker->GetComponent<GlassAnimator>() : nullptr;
}

void GlassIceDetector::OnActivate() {
    iceCubesInGlass = 0;
}

void GlassIceDetector::OnTriggerEnter(engine::Collider& other) {
    engine::Node& cube = other.GetNode();
    // The flag covers the whole scene, so a loose cube entering while another is dragged isn't
    // counted either.
    if (cube.Layer() != IceCubeRaycaster::kIceLayer || IceCubeRaycaster::m_IceSelected) return;
    iceCubesInGlass += 1;
    engine::Audio::Of(GetEngine()).Play("IceClink");
    if (animator) animator->IncreaseSpeed();
    TakeIntoGlass(cube);
    if (iceCubesInGlass < kCubesPerDrink) return;
    if (DrinkStation* station = DrinkStation::ForOrder()) station->FinishIce();
}

// The cube stays in the glass, centred front to back.
void GlassIceDetector::TakeIntoGlass(engine::Node& cube) {
    if (!IceCubeRaycaster::glass) return;
    cube.SetParent(IceCubeRaycaster::glass, true);
    // Read after the change of parent, so that z = 0 means the middle of the glass and not of the
    // ice source.
    engine::Vec3 local = cube.LocalPosition();
    cube.SetLocalPosition({local.x, local.y, 0});
}

}  // namespace game
