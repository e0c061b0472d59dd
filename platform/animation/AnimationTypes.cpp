/*
 * Adds the character state machine and the clip player to the registry passed in, keeping no state
 * itself.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/CharacterStateMachine.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/assets/TypeInfo.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Add<CharacterStateMachine>();
    registry.Add<ClipPlayer>();
}

}  // namespace engine
