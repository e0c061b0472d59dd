#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

class LoadContext;
struct Shader;

// A shader and its named colour and float properties. Authored as resource "Materials/...":
// {"shader": "Plain", "colors": {"tint": "#ffcc88"}, "floats": {"amount": 0.5}}, where the
// shader and every property are ones the mesh program's declaration (ShaderLibrary) has.
// Each renderer draws with its own copy, so a change made through one renderer shows on that
// node only; at run time any property may be set, the shader draws those it declares.
class Material {
public:
    // No shader: drawn opaque with the declaration's default shader.
    Material() = default;
    explicit Material(const Shader& shader) : m_shader(&shader) {}
    static std::unique_ptr<Material> LoadAsset(const nlohmann::json& json, LoadContext& ctx);

    // Nullptr for a material made without one.
    const Shader* GetShader() const { return m_shader; }
    bool Transparent() const;

    void SetColor(std::string_view name, Rgba color);
    // The colour set, else the shader's default for it, else white.
    Rgba GetColor(std::string_view name) const;
    // The colour set, else `fallback`.
    Rgba ColorOr(std::string_view name, Rgba fallback) const;
    bool HasColor(std::string_view name) const;
    // The colour the shader tints with (white for a shader without one).
    Rgba MainColor() const;

    void SetFloat(std::string_view name, float value);
    // The float set, else the shader's default for it, else 0.
    float GetFloat(std::string_view name) const;
    float FloatOr(std::string_view name, float fallback) const;
    bool HasFloat(std::string_view name) const;

    // Tells this material's properties from any other's, or from its own before a change:
    // a material with the same version as before looks the same.
    uint64_t Version() const { return m_version; }

private:
    const Shader* m_shader = nullptr;
    std::map<std::string, Rgba, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    uint64_t m_version = NextVersion();

    static uint64_t NextVersion();
};

}  // namespace engine
