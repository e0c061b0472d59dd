/*
 * Adds the rigid body and the three concrete colliders to the registry; their abstract base,
 * Collider, is not added itself.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/assets/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<BoxCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<RigidBody>();
    registry.Add<SphereCollider>();
}

}  // namespace engine
