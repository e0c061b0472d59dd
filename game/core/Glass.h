#pragma once

namespace engine {
class TypeInfo;
}

namespace game {

// One glass kind of the catalogue, indexed by a drink's glassID.
struct Glass {
    float minLiquidMaskerPosY = 0.0f;  // masker height of an empty glass

    static void Describe(engine::TypeInfo& t);
};

}  // namespace game
