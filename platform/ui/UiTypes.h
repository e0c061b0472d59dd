#pragma once

namespace engine {

class TypeRegistry;

// Makes the ui library's component types available to authored data by name.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
