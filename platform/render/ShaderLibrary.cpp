/*
 * Turns a JSON declaration into a ShaderLibrary and holds it against the program's source text.
 * LoadAsset and ReadMeshes only work out the folder and the program's name; Read does the rest. It
 * gathers the stage files into one ProgramSource, reads each shader against that, and resolves the
 * default name last, when the list it points into is complete. Errors go to LoadContext::Fail
 * while nested ScopedPath objects mark the spot in the JSON; the code after a Fail relies on it
 * not returning.
 */
#include "platform/render/ShaderLibrary.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"

namespace engine {
namespace {

// Meshes loads this whole path, while ReadMeshes takes only its file name, since its folder
// already is the one with the shaders.
constexpr const char* kMeshDeclaration = "shaders/mesh.json";

// What a declaration is held against: the program's code of both stages without its
// comments, and the uniforms it declares with their types.
struct ProgramSource {
    std::string program;
    // Not preprocessed: words and uniforms inside an #ifdef branch count whichever branch is
    // compiled.
    std::string code;
    std::map<std::string, std::string, std::less<>> uniforms;
};

// Comments go first so that a uniform or a define mentioned only in one does not count as declared
// or tested. A comment left open drops the rest of the text.
std::string WithoutComments(const std::string& text) {
    std::string code;
    code.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            // Stops on the newline, which is then copied below, so the words of two lines never
            // run together.
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            code += ' ';
            continue;
        }
        code += text[i];
    }
    return code;
}

bool IsWordCharacter(char c) {
    // The cast matters: std::isalnum is undefined for the negative values a plain char can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipBlanks(const std::string& code, size_t at) {
    while (at < code.size() && IsBlank(code[at]))
        ++at;
    return at;
}

// Returns `at` itself when no word starts there; the callers detect a missing word by that.
size_t WordEnd(const std::string& code, size_t at) {
    while (at < code.size() && IsWordCharacter(code[at]))
        ++at;
    return at;
}

using Uniforms = std::map<std::string, std::string, std::less<>>;

// "type name ;" from `at`, blanks between; the end of it, or npos.
size_t ReadTypeAndName(const std::string& code, size_t at, Uniforms& uniforms) {
    const size_t typeEnd = WordEnd(code, at);
    const size_t nameAt = SkipBlanks(code, typeEnd);
    const size_t nameEnd = WordEnd(code, nameAt);
    const size_t semicolon = SkipBlanks(code, nameEnd);
    // In order: no type, no blank after it, no name, nothing left, or something else than a
    // semicolon. In "vec4 u_tint ;" from 0 the type ends at 4, the name runs from 5 to 11, the
    // semicolon is at 12 and 13 is returned. An array or a list such as "float a, b;" gives npos
    // and records nothing. The size is tested before code[semicolon] is read.
    if (typeEnd == at || nameAt == typeEnd || nameEnd == nameAt || semicolon == code.size() ||
        code[semicolon] != ';')
        return std::string::npos;
    uniforms[code.substr(nameAt, nameEnd - nameAt)] = code.substr(at, typeEnd - at);
    return semicolon + 1;
}

// What follows "uniform": blanks, a precision if any, then "type name ;" (a precision word
// that leaves no type and name after it is the type). The end of it, or npos.
size_t ReadUniform(const std::string& code, size_t at, Uniforms& uniforms) {
    const size_t first = SkipBlanks(code, at);
    // At least one blank must follow, so "uniforms" or "uniform_scale" is not taken for the
    // keyword.
    if (first == at) return std::string::npos;
    const size_t firstEnd = WordEnd(code, first);
    const std::string_view word(code.data() + first, firstEnd - first);
    if (word == "lowp" || word == "mediump" || word == "highp") {
        const size_t type = SkipBlanks(code, firstEnd);
        // With nothing recorded by a failed first attempt, the reading below can start again from
        // the precision word.
        if (type > firstEnd)
            if (size_t end = ReadTypeAndName(code, type, uniforms); end != std::string::npos)
                return end;
    }
    return ReadTypeAndName(code, first, uniforms);
}

// Every "uniform [lowp|mediump|highp] type name;" of the code, by name; a later one wins.
void ReadUniforms(ProgramSource& source) {
    constexpr std::string_view kUniform = "uniform";
    const std::string& code = source.code;
    for (size_t at = code.find(kUniform); at != std::string::npos; at = code.find(kUniform, at)) {
        // Rejects a match in the middle of a longer word, such as "my_uniform".
        const bool wordStart = at == 0 || !IsWordCharacter(code[at - 1]);
        const size_t end = wordStart ? ReadUniform(code, at + kUniform.size(), source.uniforms)
                                     : std::string::npos;
        // After a declaration the search goes on behind its semicolon. After a miss it moves by
        // one character, without which find would return the same place forever.
        at = end == std::string::npos ? at + 1 : end;
    }
}

ProgramSource ReadProgram(const std::filesystem::path& folder, const std::string& program,
                          LoadContext& ctx) {
    ProgramSource source{program, {}, {}};
    // The two stages are required and a missing one fails the load; the shared .glsl is optional
    // and passed over in silence.
    for (const char* stage : {".vert", ".frag", ".glsl"}) {
        std::optional<std::string> text = Assets::ReadWhole(folder / (program + stage));
        if (text) {
            // The newline keeps the last word of one file from joining the first of the next.
            source.code += WithoutComments(*text) + "\n";
        } else if (std::string_view(stage) != ".glsl") {
            ctx.Fail("the program's source " + program + stage + " is missing");
        }
    }
    ReadUniforms(source);
    return source;
}

// Looks for the word standing alone: FADE is not found in FADE_OUT or CROSSFADE. The search moves
// on by one character after a partial match, so an overlapping later one is still seen.
bool HasWord(const std::string& code, const std::string& word) {
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        bool before = at > 0 && IsWordCharacter(code[at - 1]);
        bool after = at + word.size() < code.size() && IsWordCharacter(code[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

// Fails at the first key outside `known`, so a misspelt optional key is reported instead of
// silently leaving its default in place.
void OnlyKeys(const nlohmann::json& json, std::initializer_list<std::string_view> known,
              LoadContext& ctx) {
    for (const auto& [key, value] : json.items()) {
        bool isKnown = false;
        for (std::string_view k : known)
            isKnown = isKnown || key == k;
        if (isKnown) continue;
        std::string names;
        for (std::string_view k : known)
            names += (names.empty() ? "" : ", ") + std::string(k);
        // Added only now, so that the message's path ends in the offending key.
        ScopedPath at(ctx, key);
        ctx.Fail("unknown key (known: " + names + ")");
    }
}

ShaderProperty::Type ReadType(const nlohmann::json& json, LoadContext& ctx) {
    ScopedPath at(ctx, "type");
    // A JSON value that is not a string compares unequal to both and ends in the failure below.
    if (json == "color") return ShaderProperty::Type::Color;
    if (json == "float") return ShaderProperty::Type::Float;
    ctx.Fail("expected \"color\" or \"float\"");
}

// The types must match to the letter: a colour whose uniform is a vec3 fails, as does a float
// whose uniform is an int.
void CheckUniform(const ShaderProperty& property, const ProgramSource& source, LoadContext& ctx) {
    ScopedPath at(ctx, "uniform");
    const bool color = property.type == ShaderProperty::Type::Color;
    const char* wanted = color ? "vec4" : "float";
    auto it = source.uniforms.find(property.uniform);
    if (it == source.uniforms.end())
        ctx.Fail("the program " + source.program + " declares no uniform " + property.uniform);
    if (it->second != wanted)
        ctx.Fail("the program declares " + property.uniform + " a " + it->second + "; a " +
                 (color ? "colour" : "float") + " needs a " + wanted);
}

ShaderProperty ReadProperty(const std::string& name, const nlohmann::json& json,
                            const ProgramSource& source, LoadContext& ctx) {
    ScopedPath at(ctx, name);
    if (!json.is_object() || !json.contains("type") || !json.contains("uniform"))
        ctx.Fail("a property is {\"type\": \"color\" or \"float\", \"uniform\", \"default\"}");
    OnlyKeys(json, {"type", "uniform", "default"}, ctx);
    ShaderProperty property;
    property.name = name;
    // The type is read before the uniform and the default, because it decides what the uniform
    // must be declared as and which of the two default fields is filled.
    property.type = ReadType(json["type"], ctx);
    {
        ScopedPath uniform(ctx, "uniform");
        FieldCodec<std::string>::Read(json["uniform"], property.uniform, ctx);
    }
    CheckUniform(property, source, ctx);
    // Without the key the property keeps the defaults ShaderProperty starts with.
    if (json.contains("default")) {
        ScopedPath value(ctx, "default");
        if (property.type == ShaderProperty::Type::Color)
            FieldCodec<Rgba>::Read(json["default"], property.defaultColor, ctx);
        else
            FieldCodec<float>::Read(json["default"], property.defaultFloat, ctx);
    }
    return property;
}

void ReadProperties(const nlohmann::json& json, Shader& shader, const ProgramSource& source,
                    LoadContext& ctx) {
    ScopedPath at(ctx, "properties");
    if (!json.is_object()) ctx.Fail("expected an object of named properties");
    for (const auto& [name, property] : json.items())
        shader.properties.push_back(ReadProperty(name, property, source, ctx));
}

void ReadDefine(const nlohmann::json& json, Shader& shader, const ProgramSource& source,
                LoadContext& ctx) {
    ScopedPath at(ctx, "define");
    FieldCodec<std::string>::Read(json, shader.define, ctx);
    // A leading digit is refused because such a word could not be a preprocessor name: "2SIDED"
    // fails, "SIDED2" passes. The test for an empty name comes first, so the first character
    // exists when it is looked at.
    if (shader.define.empty() || std::isdigit(static_cast<unsigned char>(shader.define[0])) ||
        !std::all_of(shader.define.begin(), shader.define.end(), IsWordCharacter))
        ctx.Fail("a define is a name of letters, digits and _");
    // Any whole-word occurrence in the code satisfies this; the directive around it is not
    // examined.
    if (!HasWord(source.code, shader.define))
        ctx.Fail("the program " + source.program + " never tests " + shader.define);
}

void ReadTint(const nlohmann::json& json, Shader& shader, LoadContext& ctx) {
    ScopedPath at(ctx, "tint");
    FieldCodec<std::string>::Read(json, shader.tint, ctx);
    // Searches the properties already read into the shader, hence ReadProperties must have run
    // before. A shader without properties cannot have a tint.
    const ShaderProperty* tint = shader.FindProperty(shader.tint);
    if (!tint || tint->type != ShaderProperty::Type::Color)
        ctx.Fail("the tint is one of the shader's colour properties");
}

Shader ReadShader(const std::string& name, const nlohmann::json& json, const ProgramSource& source,
                  LoadContext& ctx) {
    ScopedPath at(ctx, name);
    if (!json.is_object() || !json.contains("define"))
        ctx.Fail("a shader is {\"define\", \"transparent\", \"tint\", \"properties\"}");
    OnlyKeys(json, {"define", "transparent", "tint", "properties"}, ctx);
    Shader shader;
    shader.name = name;
    ReadDefine(json["define"], shader, source, ctx);
    if (json.contains("transparent")) {
        ScopedPath transparent(ctx, "transparent");
        FieldCodec<bool>::Read(json["transparent"], shader.transparent, ctx);
    }
    // Properties before the tint, whatever their order in the JSON: the tint is looked up among
    // them.
    if (json.contains("properties")) ReadProperties(json["properties"], shader, source, ctx);
    if (json.contains("tint")) ReadTint(json["tint"], shader, ctx);
    return shader;
}

}  // namespace

std::unique_ptr<ShaderLibrary> ShaderLibrary::LoadAsset(const nlohmann::json& json,
                                                        LoadContext& ctx) {
    // For "shaders/mesh.json" the folder is <root>/shaders and the program is "mesh", so the
    // sources are expected beside the declaration under the same stem.
    const std::filesystem::path file = ctx.File();
    return Read(json, ctx, ctx.GetAssets().Root() / file.parent_path(), file.stem().string());
}

const ShaderLibrary& ShaderLibrary::Meshes(Assets& assets) {
    return *assets.LoadFile<ShaderLibrary>(kMeshDeclaration);
}

std::unique_ptr<ShaderLibrary> ShaderLibrary::ReadMeshes(const std::filesystem::path& folder) {
    const std::filesystem::path file = std::filesystem::path(kMeshDeclaration).filename();
    nlohmann::json json = Assets(folder).ReadJson(file);
    // This context is built with nullptr where LoadAsset's can supply an Assets. Read therefore
    // must go on taking the folder and the program as arguments, and not ask the context for them.
    LoadContext ctx((folder / file).string(), nullptr);
    return Read(json, ctx, folder, file.stem().string());
}

std::unique_ptr<ShaderLibrary> ShaderLibrary::Read(const nlohmann::json& json, LoadContext& ctx,
                                                   const std::filesystem::path& folder,
                                                   const std::string& program) {
    if (!json.is_object() || !json.contains("shaders") || !json.contains("default"))
        ctx.Fail("a shader declaration is {\"default\": name, \"shaders\": {name: shader}}");
    OnlyKeys(json, {"default", "shaders"}, ctx);
    // Read once and shared by all the shaders, as they are variants of one program.
    const ProgramSource source = ReadProgram(folder, program, ctx);
    auto library = std::make_unique<ShaderLibrary>();
    library->m_program = program;
    {
        ScopedPath at(ctx, "shaders");
        if (!json["shaders"].is_object() || json["shaders"].empty())
            ctx.Fail("expected an object of named shaders");
        // nlohmann::json keeps an object's keys sorted, so the list is in name order and not in
        // the order of the file.
        for (const auto& [name, shader] : json["shaders"].items())
            library->m_shaders.push_back(ReadShader(name, shader, source, ctx));
    }
    ScopedPath at(ctx, "default");
    std::string name;
    FieldCodec<std::string>::Read(json["default"], name, ctx);
    const Shader* fallback = library->Find(name);
    if (!fallback) ctx.Fail("no shader " + name + " (declared: " + library->Names() + ")");
    // Find returned a pointer into m_shaders, so the difference is the index: with Fade and Plain
    // declared and Plain the default, it is 1. Default() indexes with it unchecked, which holds
    // because a library is returned only after this lookup succeeded.
    library->m_default = static_cast<size_t>(fallback - library->m_shaders.data());
    return library;
}

// The pointer leads into m_shaders, so it is valid only as long as the library is.
const Shader* ShaderLibrary::Find(std::string_view name) const {
    for (const Shader& shader : m_shaders)
        if (shader.name == name) return &shader;
    return nullptr;
}

std::string ShaderLibrary::Names() const {
    std::string names;
    for (const Shader& shader : m_shaders)
        names += (names.empty() ? "" : ", ") + shader.name;
    return names;
}

}  // namespace engine
