/*
 * Builds small scenes of nodes and reads back the frame list the renderer makes from them, so
 * materials, draw order, cut planes and lights are checked as data and not as pixels. Most tests
 * use a fixture that writes its assets to a temporary root, starts an engine on it and looks along
 * +Z, which makes a node's z its depth when it is straight ahead. The interface and particle tests
 * also step whole engine frames. The material and preset tests at the end start engines of their
 * own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSettings.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/ShaderFixture.h"
#include "tests/support/TempAssets.h"

namespace {

using engine::Rgba;
using engine::Vec3;

// googletest makes a new fixture for each test, so nodes, assets and material changes don't carry
// over from one to the next.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        WriteShaders(assets);
        // The tests rely on Clear landing in the transparent list and Wood in the opaque one.
        assets.Write("resources/Materials/Clear.json",
                     R"({"shader": "Clear", "colors": {"tint": "#ff8000"}})");
        // The tint has three numbers; its alpha reads back as 1.
        assets.Write(
            "resources/Materials/Wood.json",
            R"({"shader": "Solid", "colors": {"tint": [0.5, 0.3, 0.1]}, "floats": {"offset": 2}})");
        // The equal lifetime bounds fix each particle's life at 1 s, longer than the 0.5 s of
        // emission, so a test can catch the time between the two.
        assets.Write(
            "resources/Effects/Burst.json",
            R"({"burst": 10, "duration": 0.5, "lifetime": [1, 1], "gravity": 0, "colors": ["#00ff00"]})");
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
        renderer = &engine->GetService<engine::Renderer>();
        // A camera at the origin looking along +Z.
        view.projection = engine::Mat4::Perspective(60, 9.0f / 16, 0.1f, 100);
    }

    // The new node has no parent, so position is also its place in the world. The material
    // assigned here is the loaded asset itself, which renderers of the same path share.
    engine::MeshRenderer* AddMesh(const std::string& name, Vec3 position, const char* material) {
        engine::Node* node = engine->CreateNode(name);
        node->SetLocalPosition(position);
        auto* mesh = node->AddComponent<engine::MeshRenderer>();
        mesh->material = engine->GetAssets().Load<engine::Material>(material);
        return mesh;
    }

    // Builds a new list on each call, so changes to the scene show up only in the next one. The
    // size 720 by 1280 matches the 9/16 aspect of the projection.
    engine::FrameList Frame() { return renderer->BuildFrame(view, 720, 1280); }

    // Declared before the engine so that it is destroyed after it: the asset root outlives the
    // engine that reads from it.
    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer;
    engine::CameraView view;
};

TEST_F(RendererTest, EachRendererChangesOnlyItsOwnMaterialCopy) {
    auto* a = AddMesh("a", {0, 0, 5}, "Materials/Wood");
    auto* b = AddMesh("b", {1, 0, 5}, "Materials/Wood");
    // GetMaterial gives the renderer a copy of its own, while the material field still points to
    // the shared asset. A write that reached the asset would show in b and in the last colour
    // check below.
    a->GetMaterial().SetColor("tint", {1, 0, 0, 1});
    a->GetMaterial().SetFloat("offset", 7);
    EXPECT_EQ(a->GetMaterial().GetColor("tint"), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(b->GetMaterial().GetColor("tint"), (Rgba{0.5f, 0.3f, 0.1f, 1}));
    EXPECT_EQ(b->GetMaterial().GetFloat("offset"), 2);
    EXPECT_EQ(a->material->GetColor("tint"), (Rgba{0.5f, 0.3f, 0.1f, 1}));
    engine::FrameList frame = Frame();
    ASSERT_EQ(frame.opaque.size(), 2u);
    // The frame has to draw a's changed copy, not the asset it was loaded from.
    EXPECT_EQ(frame.opaque[0].material->MainColor(), (Rgba{1, 0, 0, 1}));
}

TEST_F(RendererTest, UnsetPropertiesReadTheShadersDefaultsAndAMeshWithoutMaterialIsOpaque) {
    assets.Write("resources/Materials/Bare.json", R"({"shader": "Clear"})");
    engine::Material& bare = AddMesh("bare", {0, 0, 5}, "Materials/Bare")->GetMaterial();
    // The alpha byte 0x80 of a hex colour is 128 / 255, about 0.502. Writing 0.5 here would miss
    // the exact comparison.
    const Rgba halfRed{1, 0, 0, 128.0f / 255};
    EXPECT_EQ(bare.GetColor("tint"), halfRed);
    EXPECT_EQ(bare.MainColor(), halfRed);
    // HasColor tells only what the material itself sets, so it stays false although GetColor finds
    // the shader's default.
    EXPECT_FALSE(bare.HasColor("tint"));
    // At run time any property may be set; one nobody set reads white or 0.
    bare.SetColor("glow", {0, 1, 0, 1});
    EXPECT_EQ(bare.GetColor("glow"), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(bare.GetColor("shine"), (Rgba{1, 1, 1, 1}));
    EXPECT_EQ(bare.GetFloat("offset"), 0);
    engine::Node* plain = engine->CreateNode("plain");
    plain->SetLocalPosition({0, 0, 4});
    // One default part and no material: the draw still gets a material, with no shader and a white
    // main colour.
    plain->AddComponent<engine::MeshRenderer>()->parts.push_back({});
    engine::FrameList frame = Frame();
    ASSERT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.opaque[0].material->GetShader(), nullptr);
    EXPECT_EQ(frame.opaque[0].material->MainColor(), (Rgba{1, 1, 1, 1}));
    ASSERT_EQ(frame.transparent.size(), 1u);
    // The same address, not just equal values, so a later change through bare reaches what is
    // drawn.
    EXPECT_EQ(frame.transparent[0].material, &bare);
}

TEST_F(RendererTest, TransparentDrawsFarToNearAfterOpaqueAndInactiveNodesDrawNothing) {
    // Created in the order 2, 9, 5, so a list left in creation order would fail. Blending needs
    // the farther surface drawn before the nearer one.
    AddMesh("near", {0, 0, 2}, "Materials/Clear");
    AddMesh("far", {0, 0, 9}, "Materials/Clear");
    AddMesh("middle", {0, 0, 5}, "Materials/Clear");
    // If this node were drawn, the transparent list would hold four entries.
    AddMesh("hidden", {0, 0, 4}, "Materials/Clear")->GetNode().SetActive(false);
    AddMesh("solid", {0, 0, 3}, "Materials/Wood");
    engine::FrameList frame = Frame();
    ASSERT_EQ(frame.opaque.size(), 1u);
    ASSERT_EQ(frame.transparent.size(), 3u);
    EXPECT_FLOAT_EQ(frame.transparent[0].depth, 9);
    EXPECT_FLOAT_EQ(frame.transparent[1].depth, 5);
    EXPECT_FLOAT_EQ(frame.transparent[2].depth, 2);
}

TEST_F(RendererTest, LiquidIsCutAtItsMaskersPlaneWhichTiltsWithIt) {
    engine::Node* glass = engine->CreateNode("glass");
    glass->SetLocalPosition({0, 1, 5});
    engine::Node* masker = engine->CreateNode("masker", glass);
    masker->SetLocalPosition({0, -0.25f, 0});
    auto* liquid = AddMesh("liquid", {0, 0, 0}, "Materials/Clear");
    liquid->GetNode().SetParent(glass, false);
    liquid->masker = masker;
    AddMesh("plain", {0, 0, 6}, "Materials/Clear");
    engine::FrameList frame = Frame();
    ASSERT_EQ(frame.transparent.size(), 2u);
    // A point shows while its dot product with the normal is at most w, so with w at plus infinity
    // nothing is cut away.
    EXPECT_TRUE(std::isinf(frame.transparent[0].cut.w));  // the farther one, no masker
    auto expectCut = [](engine::Vec4 cut, Vec3 normal, float w) {
        EXPECT_NEAR(cut.x, normal.x, 1e-5f);
        EXPECT_NEAR(cut.y, normal.y, 1e-5f);
        EXPECT_NEAR(cut.z, normal.z, 1e-5f);
        EXPECT_NEAR(cut.w, w, 1e-5f);
    };
    // The glass stands at y 1 and the masker 0.25 below its origin, which puts the level at 0.75
    // in world space.
    expectCut(frame.transparent[1].cut, {0, 1, 0}, 0.75f);
    masker->SetLocalPosition({0, 0, 0});  // full
    expectCut(Frame().transparent[1].cut, {0, 1, 0}, 1.0f);
    // The wobble: a masker tilted 30 degrees about z and squashed keeps its height at its
    // centre, while the surface rises on one side and falls on the other.
    masker->SetLocalRotation(engine::Quat::Euler(0, 0, 30));
    // The squash halves lengths along the masker's y axis. An up vector taken through the scale
    // without normalizing would have length 0.5, which the length check catches.
    masker->SetLocalScale({1, 0.5f, 1});
    engine::Vec4 tilted = Frame().transparent[1].cut;
    EXPECT_NEAR(engine::Length(Vec3{tilted.x, tilted.y, tilted.z}), 1, 1e-5f);
    auto shows = [&](Vec3 p) { return engine::Dot({tilted.x, tilted.y, tilted.z}, p) <= tilted.w; };
    // Tilted by 30 degrees, the normal has y 0.866 and the plane still passes through (0, 1, 5),
    // so w is 0.866. Height 0.99 gives 0.857 and shows; 1.01 gives 0.875 and is cut.
    EXPECT_TRUE(shows({0, 0.99f, 5}));
    EXPECT_FALSE(shows({0, 1.01f, 5}));
    Vec3 up = masker->WorldRotation() * Vec3{0, 1, 0};
    EXPECT_NEAR(tilted.x, up.x, 1e-5f);
    EXPECT_NEAR(tilted.y, up.y, 1e-5f);
    // At height 1.1 the two sides give 0.953 plus and minus 0.15, or 1.103 and 0.803, so just one
    // of them is at or below 0.866. Which one depends on the direction of the turn, so only the
    // difference is tested.
    EXPECT_NE(shows({-0.3f, 1.1f, 5}), shows({0.3f, 1.1f, 5}));
}

TEST_F(RendererTest, LightsComeFromTheSceneOrAWarmDefault) {
    // The scene has no light yet, so this frame carries the fallback setup.
    engine::LightSetup fallback = Frame().light;
    EXPECT_GT(fallback.keyColor.r, fallback.keyColor.b);  // warm
    engine::Node* sun = engine->CreateNode("sun");
    sun->SetLocalRotation(engine::Quat::Euler(90, 0, 0));  // forward points down
    auto* key = sun->AddComponent<engine::Light>();
    key->color = {0, 1, 0, 1};
    // The ambient light supplies the sky colour and leaves the key colour to the sun, so both can
    // be active at once.
    auto* ambient = engine->CreateNode("fill")->AddComponent<engine::Light>();
    ambient->kind = engine::Light::Kind::Ambient;
    ambient->color = {0.2f, 0.2f, 0.2f, 1};
    engine::LightSetup setup = Frame().light;
    EXPECT_EQ(setup.keyColor, (Rgba{0, 1, 0, 1}));
    EXPECT_NEAR(setup.keyDirection.y, -1, 1e-5f);
    EXPECT_EQ(setup.skyColor, (Rgba{0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(RendererTest, RenderPhaseDrawsEachFrameWithTheInterfaceLast) {
    int painted = 0;
    // The painter holds a reference to a local of this test, so frames may run only until the body
    // ends, although the engine lives on in the fixture.
    renderer->AddUiPainter([&](engine::UiDrawList& list, int w, int h) {
        ++painted;
        list.AddRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, {1, 1, 1, 1});
    });
    engine->RunFrame(1.0f / 60);
    engine->RunFrame(1.0f / 60);
    // A cast to a reference throws when the backend is of another type, so the test then fails
    // here and reads no counters.
    auto& backend = dynamic_cast<engine::NullBackend&>(renderer->Backend());
    EXPECT_EQ(backend.FramesDrawn(), 2);
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(backend.LastFrame().width, 720);
}

TEST_F(RendererTest, ParticlesPlayFromTheirNodeAndFinish) {
    engine::Node* node = engine->CreateNode("splash");
    node->SetLocalPosition({0, 2, 5});
    auto* effect = node->AddComponent<engine::ParticleEffect>();
    effect->effect = engine->GetAssets().Load<engine::ParticleSettings>("Effects/Burst");
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    // The burst is there right after Play, before any frame has run.
    ASSERT_EQ(effect->Particles().size(), 10u);
    EXPECT_EQ(effect->Particles()[0].position, (Vec3{0, 2, 5}));
    EXPECT_EQ(Frame().particles.size(), 10u);
    for (int i = 0; i < 40; ++i)
        engine->RunFrame(1.0f / 60);  // 0.67 s: emission over
    // Playing means still emitting: after 40 / 60 = 0.67 s the 0.5 s of emission are over, but the
    // particles have a third of a second left to live. The 30 further frames bring the time to
    // 1.17 s, past their end.
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->Particles().size(), 10u);
    for (int i = 0; i < 30; ++i)
        engine->RunFrame(1.0f / 60);  // past their 1 s lifetime
    EXPECT_TRUE(effect->Particles().empty());
}

TEST_F(RendererTest, ParticlesReplayTheSameWithTheSameSeed) {
    auto* effect = engine->CreateNode("confetti")->AddComponent<engine::ParticleEffect>();
    effect->effect = engine->GetAssets().Load<engine::ParticleSettings>("Effects/Burst");
    auto run = [&] {
        // The generator is shared, so it is seeded before Play to start the burst from the same
        // point in its sequence. Clear removes the last run's particles, so back() belongs to this
        // run.
        engine::Random::Shared().Seed(42);
        effect->Clear();
        effect->Play();
        // 0.3 s is well inside the 1 s lifetime, so there is still a particle for back() to read.
        effect->Simulate(0.3f);
        return effect->Particles().back().position;
    };
    Vec3 first = run();
    EXPECT_EQ(run(), first);
    // Without this check, particles that never left the node's origin would pass as a perfect
    // replay.
    EXPECT_NE(first, (Vec3{0, 0, 0}));
}

TEST(MaterialTest, AuthoringMistakesNameTheFileAndTheProperty) {
    struct Case {
        const char* json;
        // Text the error message must contain, mostly the path of the bad property inside the
        // JSON. For a missing shader there is no such property, so that row looks for the bare key
        // name.
        const char* where;
    };
    const Case cases[] = {
        {R"({"shader": "Chrome"})", "/shader"},
        {R"({"shader": "Solid", "colors": {"tint": "#12"}})", "/colors/tint"},
        {R"({"shader": "Solid", "floats": {"offset": "fast"}})", "/floats/offset"},
        {R"({"shader": "Solid", "colour": {}})", "/colour"},
        {R"({"colors": {}})", "shader"},
        // Properties the shader does not declare, or declares with the other type.
        {R"({"shader": "Solid", "colors": {"glow": "#ffffff"}})", "/colors/glow"},
        {R"({"shader": "Clear", "floats": {"offset": 1}})", "/floats/offset"},
        {R"({"shader": "Solid", "colors": {"offset": "#ffffff"}})", "/colors/offset"},
        {R"({"shader": "Solid", "floats": {"tint": 1}})", "/floats/tint"},
    };
    for (const Case& c : cases) {
        // Each case writes the same file name, so it needs its own root and engine; a material
        // kept from an earlier case could otherwise answer the load.
        TempAssets assets;
        WriteShaders(assets);
        assets.Write("resources/Materials/M.json", c.json);
        engine::Engine engine({.assetRoot = assets.Root()});
        try {
            engine.GetAssets().Load<engine::Material>("Materials/M");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const engine::LoadError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("Materials/M.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
        }
    }
}

}  // namespace

namespace {

// The effect presets the bar uses load and burst.
TEST(EffectPresetTest, SplashAndConfettiLoadAndPlay) {
    // Started without an asset root of its own, so the presets come from the engine's default
    // location and not from temporary files.
    engine::Engine engine;
    for (const char* preset : {"Effects/Splash", "Effects/Confetti"}) {
        auto* effect = engine.CreateNode(preset)->AddComponent<engine::ParticleEffect>();
        effect->effect = engine.GetAssets().Load<engine::ParticleSettings>(preset);
        effect->Play();
        // Compared with the preset's own burst value, so tuning the number in the asset doesn't
        // break the test.
        EXPECT_EQ(static_cast<int32_t>(effect->Particles().size()), effect->effect->burst)
            << preset;
    }
}

}  // namespace
