/*
 * Checks that the mesh shader declaration is read into shaders and properties, and that it is held
 * against the GLSL sources beside it. Each test fills a temporary asset folder with WriteShaders
 * and then builds an Engine on it. The two table-driven tests change files in between, so the
 * change is on disk before the engine exists, and they load a material to bring out a LoadError.
 * Every case has its own folder and engine, so no case sees files left by another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderLibrary.h"
#include "tests/platform/render/ShaderFixture.h"
#include "tests/support/TempAssets.h"

namespace {

// The expected names and values are those WriteShaders puts in mesh.json, so a change to that
// fixture has to be repeated here.
TEST(ShaderLibraryTest, ReadsTheShadersTheDeclarationGives) {
    TempAssets assets;
    WriteShaders(assets);
    engine::Engine engine({.assetRoot = assets.Root()});
    const engine::ShaderLibrary& library = engine::ShaderLibrary::Meshes(engine.GetAssets());
    EXPECT_EQ(library.Program(), "mesh");
    EXPECT_EQ(library.Default().name, "Solid");
    // A name that is not declared gives null, not the default shader.
    EXPECT_EQ(library.Find("Dull"), nullptr);
    const engine::Shader* clear = library.Find("Clear");
    // ASSERT rather than EXPECT: the test has to stop here on null, since the lines below
    // dereference the pointer.
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->transparent);
    EXPECT_EQ(clear->define, "CLEAR");
    const engine::ShaderProperty* tint = clear->FindProperty("tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->uniform, "u_tint");
    // The fixture's default is "#ff000080": the alpha byte 0x80 is 128, so the expected alpha is
    // 128/255, about 0.502, and not 0.5.
    EXPECT_EQ(tint->defaultColor, (engine::Rgba{1, 0, 0, 128.0f / 255}));
    const engine::Shader* solid = library.Find("Solid");
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->transparent);
    ASSERT_NE(solid->FindProperty("offset"), nullptr);
    EXPECT_EQ(solid->FindProperty("offset")->type, engine::ShaderProperty::Type::Float);
    // The same declaration read from the folder alone, as the drawing backend reads it.
    auto again = engine::ShaderLibrary::ReadMeshes(assets.Root() / "shaders");
    EXPECT_EQ(again->Names(), library.Names());
}

// A declaration that does not hold against its program fails the first material that
// names a shader, with the file and the element at fault.
TEST(ShaderLibraryTest, ADeclarationThatDoesNotMatchItsProgramFailsAtLoad) {
    struct Case {
        const char* file;  // written over the fixture's; "" to remove it
        const char* text;
        const char* message;  // what the error names
    };
    const char* vertex = "uniform float u_offset;\n";
    // A case breaks one file and leaves the fixture's others in place. For example, with u_offset
    // turned into a vec4 while mesh.json still says float, the error is expected at the JSON path
    // of the offset property's uniform.
    const Case cases[] = {
        {"shaders/mesh.json", "", "shaders/mesh.json: missing file"},
        {"shaders/mesh.frag", "", "shaders/mesh.json: /: the program's source mesh.frag"},
        // A uniform only named in a comment is not declared.
        {"shaders/mesh.vert", "// uniform float u_offset;\n",
         "/shaders/Solid/properties/offset/uniform: the program mesh declares no uniform u_offset"},
        {"shaders/mesh.vert", "uniform vec4 u_offset;\n",
         "/shaders/Solid/properties/offset/uniform: the program declares u_offset a vec4"},
        {"shaders/mesh.frag", "void main() {} // SOLID CLEAR\n",
         "/shaders/Clear/define: the program mesh never tests CLEAR"},
        {"shaders/mesh.json",
         R"({"default": "Solid", "shaders": {"Solid": {"define": "SOLID", "properties": {
             "tint": {"type": "colour", "uniform": "u_tint"}}}}})",
         "/shaders/Solid/properties/tint/type"},
        {"shaders/mesh.json",
         R"({"default": "Solid", "shaders": {"Solid": {"define": "SOLID", "properties": {
             "tint": {"type": "color"}}}}})",
         "/shaders/Solid/properties/tint: a property is"},
        {"shaders/mesh.json",
         R"({"default": "Solid", "shaders": {"Solid": {"define": "SOLID", "tint": "offset",
             "properties": {"offset": {"type": "float", "uniform": "u_offset"}}}}})",
         "/shaders/Solid/tint"},
        {"shaders/mesh.json", R"({"default": "Shiny", "shaders": {"Solid": {"define": "SOLID"}}})",
         "/default: no shader Shiny (declared: Solid)"},
        {"shaders/mesh.json",
         R"({"default": "Solid", "shaders": {"Solid": {"define": "SOLID", "blend": true}}})",
         "/shaders/Solid/blend: unknown key"},
        {"shaders/mesh.json", R"({"default": "Solid", "shaders": {}})", "/shaders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempAssets assets;
        WriteShaders(assets);
        // Written before the case's own file, so that a case for mesh.vert replaces this text and
        // not the other way round.
        assets.Write("shaders/mesh.vert", vertex);
        if (*c.text)
            assets.Write(c.file, c.text);
        else
            std::filesystem::remove(assets.Root() / c.file);
        // The material names Solid in every case, also where Clear is the one at fault: the whole
        // declaration is checked, not just the shader asked for.
        assets.Write("resources/Materials/M.json", R"({"shader": "Solid"})");
        engine::Engine engine({.assetRoot = assets.Root()});
        // Caught by hand because the message is examined too; an exception of another type is not
        // caught here and ends the loop.
        try {
            engine.GetAssets().Load<engine::Material>("Materials/M");
            ADD_FAILURE() << "loaded";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Declarations of u_offset as GLSL allows them to be written, and texts that only look like one.
TEST(ShaderLibraryTest, UniformsAreReadAsTheProgramDeclaresThem) {
    struct Case {
        const char* vertex;
        bool declared;  // u_offset as a float
    };
    // The keyword has to stand as a word of its own, and the declaration has to end in a semicolon
    // right after the name, spaces aside. In the fourth case the vec4 belongs to u_other and must
    // not be taken for the type of u_offset.
    const Case cases[] = {
        {"uniform highp float u_offset;", true},
        {"uniform\n  mediump\tfloat u_offset ;", true},
        {"uniform vec4 u_offset;\nuniform float u_offset;", true},  // the later one counts
        {"uniform float u_offset;uniform vec4 u_other;", true},
        {"myuniform float u_offset;", false},
        {"uniformfloat u_offset;", false},
        {"uniform float u_offset", false},
        {"uniform lowp u_offset;", false},  // "lowp" taken as the type
        {"uniform float u_offset[2];", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        TempAssets assets;
        WriteShaders(assets);
        // Replaces the whole vertex source. The fixture's mesh.glsl and mesh.frag do not mention
        // u_offset, so this text alone decides whether the declared float is found.
        assets.Write("shaders/mesh.vert", c.vertex);
        assets.Write("resources/Materials/M.json", R"({"shader": "Solid"})");
        engine::Engine engine({.assetRoot = assets.Root()});
        if (c.declared) {
            EXPECT_NO_THROW(engine.GetAssets().Load<engine::Material>("Materials/M"));
        } else {
            EXPECT_THROW(engine.GetAssets().Load<engine::Material>("Materials/M"),
                         engine::LoadError);
        }
    }
}

}  // namespace
