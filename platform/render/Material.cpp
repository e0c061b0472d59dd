/*
 * Loads and stores a material, which is a pointer into the fixed shader table plus two maps of
 * named properties. LoadAsset starts from the default Lit material and overwrites it key by key.
 * The setters add or replace entries without checking the name against the shader, and the getters
 * fall back to white or 0 for a name that is not stored.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"

namespace engine {
namespace {

// Lit: the solid things of the bar. Unlit: signs and glowing decorations. Glass: a clear
// body with a rim light. Liquid: cut at its masker's height. Stream: a pour whose flow
// scrolls with "_XPos". Highlight: a glow whose alpha is the colour's. Particle: sprites.
constexpr ShaderInfo kShaders[] = {
    {"Lit", false, "_MainColor"},     {"Unlit", false, "_MainColor"},
    {"Glass", true, "_MainColor"},    {"Liquid", true, "Color_DEFCB99C"},
    {"Stream", true, "_MainColor"},   {"Highlight", true, "_BaseColor"},
    {"Particle", true, "_MainColor"},
};

}  // namespace

// The match is exact and case-sensitive. The result points into a constant table, so it stays
// valid for the whole run and materials can share it without owning it.
const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& shader : kShaders)
        if (name == shader.name) return &shader;
    return nullptr;
}

Material::Material() : Material("Lit") {}

Material::Material(std::string_view shader) : m_shader(FindShader(shader)) {
    // An unknown name falls back to the first entry, Lit. This keeps m_shader non-null, which
    // Shader() and Transparent() rely on when they dereference it unchecked.
    if (!m_shader) m_shader = &kShaders[0];
}

std::unique_ptr<Material> Material::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("a material is an object {\"shader\", \"colors\", \"floats\"}");
    auto material = std::make_unique<Material>();
    for (const auto& [key, value] : json.items()) {
        ScopedPath at(ctx, key);
        if (key == "shader") {
            if (!value.is_string() || !FindShader(value.get<std::string>()))
                ctx.Fail(
                    "unknown shader; known: Lit, Unlit, Glass, Liquid, Stream, Highlight, "
                    "Particle");
            material->m_shader = FindShader(value.get<std::string>());
        } else if (key == "colors" && value.is_object()) {
            for (const auto& [name, color] : value.items()) {
                ScopedPath property(ctx, name);
                // Indexing the map creates the entry first, and the codec then fills it in place.
                FieldCodec<Rgba>::Read(color, material->m_colors[name], ctx);
            }
        } else if (key == "floats" && value.is_object()) {
            for (const auto& [name, number] : value.items()) {
                ScopedPath property(ctx, name);
                FieldCodec<float>::Read(number, material->m_floats[name], ctx);
            }
        } else if (key == "colors" || key == "floats") {
            // Reached only when the value is not an object, because the two branches above take
            // the valid case.
            ctx.Fail("expected an object of named properties");
        } else {
            ctx.Fail("unknown key (known: shader, colors, floats)");
        }
    }
    // The loop sees only the keys that are present. Without this check a missing shader would
    // silently leave the Lit default in place.
    if (!json.contains("shader")) ctx.Fail("a material needs a \"shader\"");
    return material;
}

void Material::SetColor(std::string_view name, Rgba color) {
    // The map's std::less<> comparator lets find take the string_view directly, so a std::string
    // is built only when a new name is added.
    auto it = m_colors.find(name);
    if (it == m_colors.end())
        m_colors.emplace(std::string(name), color);
    else
        it->second = color;
}

Rgba Material::GetColor(std::string_view name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Rgba{1, 1, 1, 1} : it->second;
}

bool Material::HasColor(std::string_view name) const {
    return m_colors.find(name) != m_colors.end();
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = m_floats.find(name);
    if (it == m_floats.end())
        m_floats.emplace(std::string(name), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return m_floats.find(name) != m_floats.end();
}

}  // namespace engine
