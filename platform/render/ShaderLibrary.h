#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/Shader.h"

namespace engine {

class Assets;
class LoadContext;

// The shaders one program offers materials, declared beside its source in <program>.json:
//   {"default": "Plain",
//    "shaders": {
//      "Plain": {"define": "PLAIN", "tint": "tint",
//                "properties": {"tint": {"type": "color", "uniform": "u_tint"}}},
//      "Fade": {"define": "FADE", "transparent": true,
//               "properties": {"amount": {"type": "float", "uniform": "u_amount", "default": 1}}}}}
// A colour defaults to white and a float to 0. Loading holds the declaration against the
// program: <program>.vert and .frag exist (and <program>.glsl, shared by both, may), every
// define is tested there and every uniform is declared there with the property's type
// (a colour is a vec4). The default shader draws the meshes that have no material.
class ShaderLibrary {
public:
    static std::unique_ptr<ShaderLibrary> LoadAsset(const nlohmann::json& json, LoadContext& ctx);
    // The shaders of the mesh program (shaders/mesh.json), which materials name.
    static const ShaderLibrary& Meshes(Assets& assets);
    // The same read from a folder of shaders outside an engine's assets.
    static std::unique_ptr<ShaderLibrary> ReadMeshes(const std::filesystem::path& folder);

    // The program's name: its source files are <Program()>.vert and .frag.
    const std::string& Program() const { return m_program; }
    const std::vector<Shader>& Shaders() const { return m_shaders; }
    // Nullptr for a name the declaration does not have.
    const Shader* Find(std::string_view name) const;
    const Shader& Default() const { return m_shaders[m_default]; }
    // "Fade, Plain": for messages.
    std::string Names() const;

private:
    static std::unique_ptr<ShaderLibrary> Read(const nlohmann::json& json, LoadContext& ctx,
                                               const std::filesystem::path& folder,
                                               const std::string& program);

    std::string m_program;
    std::vector<Shader> m_shaders;
    size_t m_default = 0;
};

}  // namespace engine
