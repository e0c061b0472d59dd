#pragma once

namespace engine {

class TypeRegistry;

// Makes the render library's component types available to authored data by name.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
