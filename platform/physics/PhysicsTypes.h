#pragma once

namespace engine {

class TypeRegistry;

// Makes the physics library's component types available to authored data by name.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
