#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

// A value a material of a shader may set, drawn through a uniform of the shader's program.
struct ShaderProperty {
    enum class Type { Color, Float };

    std::string name;
    Type type = Type::Color;
    std::string uniform;
    Rgba defaultColor{1, 1, 1, 1};
    float defaultFloat = 0;
};

// A shader as its program's declaration describes it: the define that selects it in the
// program's source, whether it blends (drawn after the opaque meshes, back to front), the
// colour it tints with and the properties its materials may set.
struct Shader {
    std::string name;
    std::string define;
    bool transparent = false;
    std::string tint;  // a colour property, or "" for none
    std::vector<ShaderProperty> properties;

    // Nullptr for a property the shader does not declare.
    const ShaderProperty* FindProperty(std::string_view property) const;
};

}  // namespace engine
