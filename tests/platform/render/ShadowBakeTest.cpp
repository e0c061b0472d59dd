// The settled shadows baked once while the camera rests (real OpenGL ES context under Xvfb):
// what the player sees is what the lookup of every pixel would show.
#ifdef BARTENDER_TEST_GL

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SettledDraws.h"
#include "platform/render/gl/GlBackend.h"
#include "tests/platform/render/GlContext.h"
#include "tests/support/TempAssets.h"

namespace {

constexpr int kWidth = 240, kHeight = 320;

// A floor under a post that stands still and a block the tests move, lit nearly from above.
const char* kScene = R"({"nodes": [
  {"name": "Camera", "position": [0, 3, -3.2], "rotation": [40, 0, 0],
   "components": [{"type": "Camera", "isMain": true, "clearColor": "#101018"}]},
  {"name": "Key", "rotation": [80, 20, 0], "components": [{"type": "Light"}]},
  {"name": "Floor", "scale": [4, 0.1, 4],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey",
                   "parts": [{"shape": "box"}]}]},
  {"name": "Post", "position": [-0.8, 0.8, 0], "scale": [0.4, 0.4, 0.4],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey",
                   "parts": [{"shape": "box"}]}]},
  {"name": "Block", "position": [0.6, 0.8, 0], "scale": [0.4, 0.4, 0.4],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey",
                   "parts": [{"shape": "box"}]}]}
]})";

class ShadowBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
        assets.CopyFolder(std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders", "shaders");
        assets.Write("scenes/scenes.json", R"(["Test"])");
        assets.Write("scenes/Test.json", kScene);
        assets.Write("resources/Materials/Grey.json",
                     R"({"shader": "Lit", "colors": {"_MainColor": "#c0c0c0"}})");
    }

    void Start(engine::Antialiasing antialiasing = engine::Antialiasing::Off) {
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
        engine::Screen::Of(*engine).SetSize(kWidth, kHeight);
        renderer = &engine->GetService<engine::Renderer>();
        auto gl = std::make_unique<engine::GlBackend>(assets.Root() / "shaders", antialiasing);
        backend = gl.get();
        renderer->SetBackend(std::move(gl));
        renderer->RedirectScreen(true);
        engine->LoadSceneNow(0);
    }

    std::vector<uint8_t> Frame() {
        engine->RunFrame(1.0f / 60);
        return renderer->ReadScreenPixels();
    }
    std::vector<uint8_t> Settle() {
        for (uint32_t i = 0; i < engine::SettledDraws::kSettleFrames + 2; ++i)
            Frame();
        return Frame();
    }
    // The same frame again, every pixel looking its shadow up; the bake is back on after.
    std::vector<uint8_t> Unbaked() {
        backend->SetShadowBake(false);
        std::vector<uint8_t> pixels = Frame();
        EXPECT_FALSE(backend->ShadowBakeInUse());
        backend->SetShadowBake(true);
        return pixels;
    }

    // Brightness (0..255) of a point of the scene as the pixels show it.
    int Brightness(const std::vector<uint8_t>& pixels, engine::Vec3 world) const {
        engine::Vec3 p = engine::Camera::Main(*engine)->WorldToScreenPoint(world);
        int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        return pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
    }
    // Where the light through a point above the floor meets it.
    engine::Vec3 ShadowOf(engine::Vec3 above) const {
        engine::Vec3 d = engine->FindNode("Key")->Forward();
        return above + d * ((0.05f - above.y) / d.y);
    }
    void MoveBlock(float x) { engine->FindNode("Block")->SetLocalPosition({x, 0.8f, 0}); }

    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    engine::GlBackend* backend = nullptr;
};

// The picture with the bake in use and without differ at most by the bake's 8 bits.
void ExpectSamePicture(const std::vector<uint8_t>& baked, const std::vector<uint8_t>& unbaked) {
    ASSERT_EQ(baked.size(), unbaked.size());
    int most = 0;
    for (size_t i = 0; i < baked.size(); ++i)
        most = std::max(most, std::abs(baked[i] - unbaked[i]));
    EXPECT_LE(most, 2);
}

TEST_F(ShadowBakeTest, SettledShadowIsBakedOnceAndKeepsItsLook) {
    Start();
    std::vector<uint8_t> baked = Settle();
    ASSERT_TRUE(backend->ShadowBakeInUse());
    const int bakes = backend->ShadowBakesDrawn();
    const engine::Vec3 shadow = ShadowOf({-0.8f, 0.8f, 0}), open{-0.8f, 0.05f, -1.2f};
    EXPECT_LT(Brightness(baked, shadow) + 40, Brightness(baked, open));
    ExpectSamePicture(baked, Unbaked());
    // Resting, the bake serves again without being drawn again.
    Frame();
    baked = Frame();
    EXPECT_TRUE(backend->ShadowBakeInUse());
    EXPECT_EQ(backend->ShadowBakesDrawn(), bakes + 1);  // once more after the unbaked frame
    EXPECT_LT(Brightness(baked, shadow) + 40, Brightness(baked, open));
}

// The block moves over the baked floor: its shadow shows where it is, and not where it was.
TEST_F(ShadowBakeTest, MovingCastersShadowFollowsItOverTheBake) {
    Start();
    Settle();
    float x = 0.6f;
    for (int i = 0; i < 4; ++i) {
        MoveBlock(x -= 0.05f);
        Frame();
    }
    const int bakes = backend->ShadowBakesDrawn();
    const engine::Vec3 first = ShadowOf({x, 0.8f, 0});
    std::vector<uint8_t> pixels = Frame();
    ASSERT_TRUE(backend->ShadowBakeInUse());
    const int lit = Brightness(pixels, ShadowOf({0.6f + 0.6f, 0.8f, 0}));
    EXPECT_LT(Brightness(pixels, first) + 40, lit);
    ExpectSamePicture(pixels, Unbaked());
    for (int i = 0; i < 10; ++i) {
        MoveBlock(x += 0.1f);
        pixels = Frame();
        ASSERT_TRUE(backend->ShadowBakeInUse());
    }
    EXPECT_LT(Brightness(pixels, ShadowOf({x, 0.8f, 0})) + 40, lit);
    EXPECT_NEAR(Brightness(pixels, first), lit, 4);
    EXPECT_EQ(backend->ShadowBakesDrawn(), bakes + 1);  // after the unbaked frame
    ExpectSamePicture(pixels, Unbaked());
}

// A moving camera looks its shadows up; once it rests the bake is drawn again for the new
// view, and again for a new size of the scene.
TEST_F(ShadowBakeTest, BakeIsRedrawnWhenTheCameraRestsAgainAndWhenTheSceneResizes) {
    Start();
    Settle();
    const int bakes = backend->ShadowBakesDrawn();
    engine::Node* camera = engine->FindNode("Camera");
    for (int i = 1; i <= 5; ++i) {
        camera->SetLocalPosition({0.1f * i, 3, -3.2f});
        Frame();
        EXPECT_FALSE(backend->ShadowBakeInUse()) << i;
    }
    std::vector<uint8_t> pixels = Frame();
    EXPECT_TRUE(backend->ShadowBakeInUse());
    EXPECT_EQ(backend->ShadowBakesDrawn(), bakes + 1);
    ExpectSamePicture(pixels, Unbaked());

    Frame();
    const int resting = backend->ShadowBakesDrawn();
    renderer->Resolution().SetBudget(kWidth * kHeight / 2);
    pixels = Frame();
    EXPECT_TRUE(backend->ShadowBakeInUse());
    EXPECT_EQ(backend->ShadowBakesDrawn(), resting + 1);
    ExpectSamePicture(pixels, Unbaked());
}

TEST_F(ShadowBakeTest, MultisampledSceneKeepsTheLookup) {
    Start(engine::Antialiasing::On);
    if (backend->Samples() == 0) GTEST_SKIP() << "no multisampling here";
    Settle();
    EXPECT_FALSE(backend->ShadowBakeInUse());
    EXPECT_EQ(backend->ShadowBakesDrawn(), 0);
}

}  // namespace

#endif  // BARTENDER_TEST_GL
