#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Every component type authored data may name: the engine's, library by library, then the
// game's. Whoever starts the engine (the hosts, tests, benchmarks) calls this once.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
