#pragma once

namespace engine {

class TypeRegistry;

// Makes the animation library's component types available to authored data by name.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
