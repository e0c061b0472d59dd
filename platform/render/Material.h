#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

class LoadContext;

// The shaders the renderer knows. Transparent ones draw after the opaque pass, back to front.
struct ShaderInfo {
    const char* name;
    bool transparent;
    const char* colorProperty;  // the colour the shader tints with
};

// Nullptr for an unknown name.
const ShaderInfo* FindShader(std::string_view name);

// A shader and its named colour and float properties ("_MainColor", "_XPos"). Authored as
// resource "Materials/...": {"shader": "Lit", "colors": {"_MainColor": "#ffcc88"},
// "floats": {"_XPos": 0}}. Each renderer draws with its own copy, so a change made through
// one renderer shows on that node only.
class Material {
public:
    Material();
    explicit Material(std::string_view shader);
    static std::unique_ptr<Material> LoadAsset(const nlohmann::json& json, LoadContext& ctx);

    const ShaderInfo& Shader() const { return *m_shader; }
    bool Transparent() const { return m_shader->transparent; }

    void SetColor(std::string_view name, Rgba color);
    // White for a colour the material does not have.
    Rgba GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    // The colour the shader tints with.
    Rgba MainColor() const { return GetColor(m_shader->colorProperty); }

    void SetFloat(std::string_view name, float value);
    // 0 for a float the material does not have.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

private:
    const ShaderInfo* m_shader;
    std::map<std::string, Rgba, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
};

}  // namespace engine
