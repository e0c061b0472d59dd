/*
 * Loads a material from JSON against a shader's declared properties, then reads and changes its
 * colours and floats at run time. Loading resolves the shader first, and each property is checked
 * for name and type before it is decoded. The setters share one path that draws a new version
 * number only on a real change, so a holder can compare versions instead of properties. GetColor
 * and GetFloat fall back from the value set to the shader's default, then to a fixed value.
 */
#include "platform/render/Material.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"
#include "platform/render/ShaderLibrary.h"

namespace engine {
namespace {

const Shader& ReadShader(const nlohmann::json& json, LoadContext& ctx) {
    const ShaderLibrary& library = ShaderLibrary::Meshes(ctx.GetAssets());
    ScopedPath at(ctx, "shader");
    // Anything but a string counts as unknown. Fail must not return, since the pointer is
    // dereferenced right after it.
    const Shader* shader = json.is_string() ? library.Find(json.get<std::string>()) : nullptr;
    if (!shader) ctx.Fail("unknown shader; declared: " + library.Names());
    return *shader;
}

// Fails on a property the shader does not declare with this type.
void CheckDeclared(const Shader& shader, const std::string& name, ShaderProperty::Type type,
                   LoadContext& ctx) {
    const ShaderProperty* property = shader.FindProperty(name);
    if (property && property->type == type) return;
    std::string declared;
    // Only names of the wanted type are listed, so a float put under "colors" is answered with the
    // shader's colours.
    for (const ShaderProperty& p : shader.properties)
        if (p.type == type) declared += (declared.empty() ? "" : ", ") + p.name;
    const char* kind = type == ShaderProperty::Type::Color ? "colour" : "float";
    ctx.Fail("the shader " + shader.name + " has no " + kind + " property of this name" +
             (declared.empty() ? std::string(" (it has none)") : " (it has: " + declared + ")"));
}

template <class T>
void ReadProperties(const nlohmann::json& json, const Shader& shader, ShaderProperty::Type type,
                    std::map<std::string, T, std::less<>>& out, LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("expected an object of named properties");
    for (const auto& [name, value] : json.items()) {
        ScopedPath property(ctx, name);
        CheckDeclared(shader, name, type, ctx);
        FieldCodec<T>::Read(value, out[name], ctx);
    }
}

// True when the value is new.
template <class T>
bool SetProperty(std::map<std::string, T, std::less<>>& properties, std::string_view name,
                 T value) {
    auto it = properties.find(name);
    if (it == properties.end()) {
        properties.emplace(std::string(name), value);
        return true;
    }
    // Equal values leave the version alone, so setting the same colour each frame draws no new
    // version. A NaN float never equals itself and counts as new every time.
    if (it->second == value) return false;
    it->second = value;
    return true;
}

}  // namespace

std::unique_ptr<Material> Material::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("a material is an object {\"shader\", \"colors\", \"floats\"}");
    if (!json.contains("shader")) ctx.Fail("a material needs a \"shader\"");
    // The shader is read before the loop because items() walks the keys in sorted order, where
    // "colors" and "floats" precede "shader", and both are checked against it.
    auto material = std::make_unique<Material>(ReadShader(json["shader"], ctx));
    for (const auto& [key, value] : json.items()) {
        ScopedPath at(ctx, key);
        if (key == "colors")
            ReadProperties(value, *material->m_shader, ShaderProperty::Type::Color,
                           material->m_colors, ctx);
        else if (key == "floats")
            ReadProperties(value, *material->m_shader, ShaderProperty::Type::Float,
                           material->m_floats, ctx);
        else if (key != "shader")
            ctx.Fail("unknown key (known: shader, colors, floats)");
    }
    return material;
}

bool Material::Transparent() const {
    return m_shader && m_shader->transparent;
}

// The counter is shared by all materials, so no number is handed out twice, and being atomic it
// holds across threads too. A copied material keeps its source's version until one of them
// changes, which fits, as both look the same.
uint64_t Material::NextVersion() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void Material::SetColor(std::string_view name, Rgba color) {
    // A value equal to the shader's default still counts as new the first time, because only
    // m_colors is compared.
    if (SetProperty(m_colors, name, color)) m_version = NextVersion();
}

Rgba Material::GetColor(std::string_view name) const {
    const ShaderProperty* declared = m_shader ? m_shader->FindProperty(name) : nullptr;
    return ColorOr(name, declared ? declared->defaultColor : Rgba{1, 1, 1, 1});
}

Rgba Material::ColorOr(std::string_view name, Rgba fallback) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? fallback : it->second;
}

bool Material::HasColor(std::string_view name) const {
    return m_colors.find(name) != m_colors.end();
}

Rgba Material::MainColor() const {
    return m_shader && !m_shader->tint.empty() ? GetColor(m_shader->tint) : Rgba{1, 1, 1, 1};
}

void Material::SetFloat(std::string_view name, float value) {
    if (SetProperty(m_floats, name, value)) m_version = NextVersion();
}

float Material::GetFloat(std::string_view name) const {
    const ShaderProperty* declared = m_shader ? m_shader->FindProperty(name) : nullptr;
    return FloatOr(name, declared ? declared->defaultFloat : 0.0f);
}

float Material::FloatOr(std::string_view name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return m_floats.find(name) != m_floats.end();
}

}  // namespace engine
