/*
 * Looks a property up by exact name, front to back through the shader's list.
 */
#include "platform/render/Shader.h"

namespace engine {

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

}  // namespace engine
