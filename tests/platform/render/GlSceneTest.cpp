// The OpenGL ES backend on a real context (Mesa under Xvfb): what a player would see.
#ifdef BARTENDER_TEST_GL

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Picture.h"
#include "platform/render/Renderer.h"
#include "platform/render/StillScene.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/render/GlContext.h"
#include "tests/support/TempAssets.h"

namespace {

// These match the canvas's referenceResolution in the scene below, and the pixel buffer is indexed
// with them, so the screen has to be set to the same size before a frame is drawn.
constexpr int kWidth = 360, kHeight = 640;

// An engine on the game's shaders for a test's one scene and the resource files it names
// (path, text), its screen kWidth x kHeight.
std::unique_ptr<engine::Engine> OpenScene(
    TempAssets& assets, const char* scene,
    std::initializer_list<std::pair<const char*, const char*>> files) {
    assets.CopyFolder(std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders", "shaders");
    assets.Write("scenes/scenes.json", R"(["Test"])");
    assets.Write("scenes/Test.json", scene);
    for (const auto& [path, text] : files)
        assets.Write(path, text);
    auto engine =
        std::make_unique<engine::Engine>(engine::EngineOptions{.assetRoot = assets.Root()});
    engine::Screen::Of(*engine).SetSize(kWidth, kHeight);
    return engine;
}

// A lit box on the left, a liquid in a glass cut at its masker on the right, a label on top.
const char* kScene = R"({"nodes": [
  {"name": "Camera", "position": [0, 1, -4],
   "components": [{"type": "Camera", "isMain": true, "clearColor": "#101018"}]},
  {"name": "Key", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "position": [-0.7, 1, 0], "rotation": [0, 30, 0], "scale": [0.6, 0.6, 0.6],
   "components": [{"type": "MeshRenderer", "material": "Materials/Orange",
                   "parts": [{"shape": "box"}]}]},
  {"name": "Glass", "position": [0.7, 1, 0],
   "children": [
     {"name": "Masker", "position": [0, -0.25, 0]},
     {"name": "Liquid", "scale": [0.6, 1, 0.6],
      "components": [{"type": "MeshRenderer", "material": "Materials/Blue", "masker": "Glass/Masker",
                      "parts": [{"shape": "cylinder"}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [360, 640]}],
   "children": [
     {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 120], "anchoredPosition": [0, -20]},
        {"type": "Text", "text": "HELLO", "fontSize": 96, "color": "#ffffff", "bold": true}]}]}
]})";

// Every picture holds with the scene's edges multisampled and without.
class GlSceneTest : public ::testing::TestWithParam<engine::Antialiasing> {
protected:
    void SetUp() override {
        // ./test starts Xvfb; without a display there is no context to test.
        if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
        engine =
            OpenScene(assets, kScene,
                      {{"resources/Materials/Orange.json",
                        R"({"shader": "Lit", "colors": {"_MainColor": "#ff8020"}})"},
                       {"resources/Materials/Blue.json",
                        R"({"shader": "Liquid", "colors": {"Color_DEFCB99C": "#2060ff"}})"},
                       {"resources/Fonts/Regular.json",
                        R"({"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})"},
                       {"resources/Fonts/Bold.json",
                        R"({"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})"}});
        renderer = &engine->GetService<engine::Renderer>();
        auto backend = std::make_unique<engine::GlBackend>(assets.Root() / "shaders", GetParam());
        samples = backend->Samples();
        renderer->SetBackend(std::move(backend));
        renderer->RedirectScreen(true);
        engine->LoadSceneNow(0);
        engine->RunFrame(1.0f / 60);
        pixels = renderer->ReadScreenPixels();
        if (const char* dump = std::getenv("BARTENDER_DUMP_FRAME")) Dump(dump);
    }

    // The assignment replaces the picture's whole buffer, so pixels must hold four bytes for each
    // of the kWidth * kHeight pixels, as Argb32 does.
    void Dump(const char* path) {
        engine::Picture picture(kWidth, kHeight, engine::Picture::Format::Argb32);
        picture.Pixels() = pixels;
        auto png = picture.EncodeToPng();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    // The colour at a screen point (pixels, y up).
    engine::Rgba At(engine::Vec2 p) const {
        // Points off the screen read the nearest border pixel instead of running past the buffer.
        int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        // Rows are stored top first while y counts up, hence the flip: y = 0 reads row 639,
        // starting at byte 639 * 360 * 4 = 920160, and y = 639 reads row 0.
        const uint8_t* c = &pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    }
    // Depth is dropped after projection, so this gives whatever was drawn frontmost at that pixel,
    // not necessarily the surface at the given point. The camera must still stand where it stood
    // when pixels was read.
    engine::Rgba AtWorld(engine::Vec3 world) const {
        engine::Vec3 p = engine::Camera::Main(*engine)->WorldToScreenPoint(world);
        return At({p.x, p.y});
    }

    // Declared before the engine, so it is destroyed after it and outlives everything loaded from
    // it.
    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    // Borrowed from the engine, valid as long as the engine is.
    engine::Renderer* renderer = nullptr;
    // A copy of the last frame read. A test that changes the scene must run a frame and read again
    // before calling At or AtWorld.
    std::vector<uint8_t> pixels;
    // What the backend reports, which may differ from what the parameter asked for.
    int samples = 0;
};

// The camera's clearColor #101018 as fractions.
const engine::Rgba kBackground{16 / 255.0f, 16 / 255.0f, 24 / 255.0f, 1};

// The tolerance is about five levels of 255 per channel; alpha is not compared.
bool IsBackground(engine::Rgba c) {
    return std::abs(c.r - kBackground.r) < 0.02f && std::abs(c.g - kBackground.g) < 0.02f &&
           std::abs(c.b - kBackground.b) < 0.02f;
}

TEST_P(GlSceneTest, LitBoxShowsItsWarmColourWithShading) {
    // The point lies on the side towards the camera, which stands at z = -4. Lighting changes the
    // exact values, so the checks rely on the order of the channels in #ff8020: red over green
    // over blue.
    engine::Rgba centre = AtWorld({-0.7f, 1, -0.3f});
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_GT(centre.r, centre.g);
    EXPECT_GT(centre.g, centre.b);
    EXPECT_TRUE(IsBackground(AtWorld({-0.7f, 1.6f, 0})));  // above the box
}

TEST_P(GlSceneTest, LiquidShowsOnlyBelowItsMasker) {
    engine::Rgba below = AtWorld({0.7f, 0.6f, -0.3f});  // the mesh starts at 0.5
    // The background's own blue exceeds its red by just 8 / 255, about 0.03, so a margin of 0.15
    // cannot be met by an empty pixel.
    EXPECT_GT(below.b, below.r + 0.15f) << below.r << " " << below.g << " " << below.b;
    // Above the masker (world y 0.75) the liquid is cut away; the top of the mesh is at 1.5.
    EXPECT_TRUE(IsBackground(AtWorld({0.7f, 1.3f, -0.3f})));
}

// The glass's wobble tilts the masker: the surface rises on one side and falls on the other.
TEST_P(GlSceneTest, LiquidSurfaceTiltsWithItsMasker) {
    // Both points sit 0.19 from the glass's axis at x = 0.7 and 0.05 above the level surface. A
    // tilt of 30 degrees moves the surface there by 0.19 * tan 30, about 0.11: to 0.86 on one
    // side, over the point, and to 0.64 on the other.
    const engine::Vec3 left{0.51f, 0.8f, -0.23f}, right{0.89f, 0.8f, -0.23f};  // above 0.75
    auto isLiquid = [](engine::Rgba c) { return c.b > c.r + 0.15f; };
    EXPECT_TRUE(IsBackground(AtWorld(left)));
    EXPECT_TRUE(IsBackground(AtWorld(right)));
    engine->FindNode("Glass/Masker")->SetLocalRotation(engine::Quat::Euler(0, 0, 30));
    engine->RunFrame(1.0f / 60);
    pixels = renderer->ReadScreenPixels();
    // Which side rises is left open; exactly one must show liquid, and the other must show
    // background rather than some third colour.
    EXPECT_NE(isLiquid(AtWorld(left)), isLiquid(AtWorld(right)));
    EXPECT_TRUE(isLiquid(AtWorld(left)) ? IsBackground(AtWorld(right))
                                        : IsBackground(AtWorld(left)));
}

TEST_P(GlSceneTest, LabelIsDrawnInItsRectangle) {
    const auto* rect = engine->FindNode("Canvas/Label")->GetComponent<engine::RectTransform>();
    engine::Rect area = rect->ScreenRect();
    int bright = 0, outside = 0;
    // Every second pixel in both directions is enough to find the thick white strokes.
    for (float x = area.x; x < area.x + area.width; x += 2)
        for (float y = area.y; y < area.y + area.height; y += 2) {
            engine::Rgba c = At({x, y});
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++bright;
        }
    // Looks at the screen below the label, stopping a pixel short of its lower edge. Orange has
    // too little blue and blue too little red to be counted as stray white.
    for (float x = 0; x < kWidth; x += 2)
        for (float y = 0; y < area.y - 1; y += 4)
            if (At({x, y}).r > 0.95f && At({x, y}).b > 0.95f) ++outside;
    EXPECT_GT(bright, 100);
    EXPECT_EQ(outside, 0);
}

// Under a pixel budget the scene is drawn smaller and scaled up (its edges soften), while the
// interface is drawn afterwards at the screen's resolution, as sharp as without a budget.
TEST_P(GlSceneTest, SceneUnderABudgetIsScaledUpAndTheInterfaceStaysSharp) {
    const std::vector<uint8_t> full = pixels;
    // A quarter of the 230400 screen pixels, 57600, which at the same proportions is 180 x 320.
    renderer->Resolution().SetBudget(kWidth * kHeight / 4);
    engine->RunFrame(1.0f / 60);
    pixels = renderer->ReadScreenPixels();
    ASSERT_EQ(pixels.size(), full.size());
    engine::Rect label =
        engine->FindNode("Canvas/Label")->GetComponent<engine::RectTransform>()->ScreenRect();
    int sceneChanged = 0, labelChanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
            // Bytes are widened to int before subtracting, so differences may be negative. Up to
            // three levels pass as unchanged.
            bool changed = std::abs(pixels[i] - full[i]) > 3 ||
                           std::abs(pixels[i + 1] - full[i + 1]) > 3 ||
                           std::abs(pixels[i + 2] - full[i + 2]) > 3;
            bool inLabel = label.Contains({static_cast<float>(x), static_cast<float>(y)});
            (inLabel ? labelChanged : sceneChanged) += changed ? 1 : 0;
        }
    EXPECT_GT(sceneChanged, 50);
    // The whole rectangle is compared, not just the letters, so this also relies on the scene
    // behind the label being flat background, which scaling leaves alone.
    EXPECT_EQ(labelChanged, 0);
    EXPECT_GT(AtWorld({-0.7f, 1, -0.3f}).r, 0.3f);  // the box is still there
}

// The scene below an opaque rectangle of the interface is left unshaded, and none of that
// shows: right up to the rectangle's edge the picture is what it was without it.
TEST_P(GlSceneTest, OpaqueInterfaceHidesTheSceneBelowItAndNothingBeside) {
    const std::vector<uint8_t> before = pixels;
    const engine::Vec3 box = engine::Camera::Main(*engine)->WorldToScreenPoint({-0.7f, 1, -0.3f});
    const int edge = static_cast<int>(box.x);
    const engine::Rect cover{0, 0, static_cast<float>(edge), static_cast<float>(kHeight)};
    renderer->AddUiPainter([cover](engine::UiDrawList& list, int, int) {
        list.AddRect(cover, {0, 1, 0, 1});
    });
    engine->RunFrame(1.0f / 60);
    pixels = renderer->ReadScreenPixels();
    ASSERT_FALSE(IsBackground(At({static_cast<float>(edge), box.y})));  // the box
    for (int y = 0; y < kHeight; ++y) {
        const size_t row = static_cast<size_t>(kHeight - 1 - y) * kWidth;
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(pixels[(row + edge) * 4 + c], before[(row + edge) * 4 + c]) << y;
        ASSERT_EQ(At({edge - 1.0f, static_cast<float>(y)}), (engine::Rgba{0, 1, 0, 1})) << y;
    }
}

// Scaled up under a budget, the scene is copied to the screen around an opaque rectangle in
// the middle of it but not below it: every pixel outside it is what it was without it, even
// where the frame before covered all of the screen.
TEST_P(GlSceneTest, UnderABudgetTheSceneAroundAnOpaqueRectangleIsCopiedWhole) {
    renderer->Resolution().SetBudget(kWidth * kHeight / 4);
    engine->RunFrame(1.0f / 60);
    const std::vector<uint8_t> before = renderer->ReadScreenPixels();
    engine::Rect cover{0, 0, kWidth, kHeight};
    renderer->AddUiPainter([&cover](engine::UiDrawList& list, int, int) {
        list.AddRect(cover, {0, 1, 0, 1});
    });
    engine->RunFrame(1.0f / 60);
    cover = {100, 200, 120, 200};
    engine->RunFrame(1.0f / 60);
    pixels = renderer->ReadScreenPixels();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const engine::Vec2 centre{x + 0.5f, y + 0.5f};
            const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
            if (cover.Contains(centre))
                ASSERT_EQ(At({static_cast<float>(x), static_cast<float>(y)}),
                          (engine::Rgba{0, 1, 0, 1}));
            else
                differ += std::memcmp(&pixels[i], &before[i], 4) != 0;
        }
    EXPECT_EQ(differ, 0);
}

TEST_P(GlSceneTest, OffscreenImageReadsBackAtItsSize) {
    engine::Camera* camera = engine::Camera::Main(*engine);
    engine::RenderTarget* target = renderer->GetTemporary(200, 100, 16);
    camera->targetTexture = target;
    renderer->RenderCamera(*camera);
    engine::Picture picture(200, 100, engine::Picture::Format::Rgb24);
    picture.ReadPixels(renderer->Backend(), *renderer->ImageOf(target), 0, 0, 200, 100, 0, 0);
    // The camera lets go of the target before it is released, and both happen before the ASSERT
    // below, which could leave the test early.
    camera->targetTexture = nullptr;
    renderer->ReleaseTemporary(target);
    auto decoded = engine::Picture::DecodePng(picture.EncodeToPng());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 200);
    EXPECT_EQ(decoded->Height(), 100);
    // The corner shows the camera's background, the middle the scene.
    EXPECT_NEAR(decoded->Pixels()[0], 16, 2);
    // Bytes 0 and 2 are the first pixel's red and blue, 16 and 24 in the clear colour.
    EXPECT_NEAR(decoded->Pixels()[2], 24, 2);
}

// Down each column across the lit face's top edge, from the background into the box:
// multisampled, the pixel on the edge mixes the two; without, each pixel is one or the other.
TEST_P(GlSceneTest, SceneEdgesAreSmoothWhenMultisampled) {
    if (GetParam() == engine::Antialiasing::On) {
        ASSERT_EQ(samples, 4) << "Mesa offers 4 samples";
    }
    // The middle of the lit face's top edge: the box is centred at y = 1 and 0.6 high, so its top
    // is at 1.3.
    engine::Vec3 corner = engine::Camera::Main(*engine)->WorldToScreenPoint({-0.7f, 1.3f, -0.3f});
    int mixedColumns = 0;
    // Covers 27 columns left of the middle. The box is turned, so its edge slopes on screen and
    // crosses each column at a different height within a pixel.
    for (int x = static_cast<int>(corner.x) - 30; x < static_cast<int>(corner.x) - 3; ++x) {
        auto red = [&](int y) { return At({static_cast<float>(x), static_cast<float>(y)}).r; };
        float background = red(static_cast<int>(corner.y) + 12);
        float box = red(static_cast<int>(corner.y) - 12);
        // Guards the division below and makes sure the two reference pixels really lie on either
        // side of the edge.
        ASSERT_GT(box - background, 0.4f) << "column " << x;
        bool mixed = false;
        for (int y = static_cast<int>(corner.y) - 12; y <= static_cast<int>(corner.y) + 12; ++y) {
            // 0 is pure background and 1 pure box. With four samples, an edge pixel covered by one
            // to three of them lands near 0.25, 0.5 or 0.75, all inside the limits.
            float share = (red(y) - background) / (box - background);
            mixed = mixed || (share > 0.15f && share < 0.85f);
        }
        mixedColumns += mixed ? 1 : 0;
    }
    // Decided by the samples obtained. Ten of 27 columns suffice, since in some the edge falls
    // between two pixels and nothing mixes.
    if (samples > 0) {
        EXPECT_GE(mixedColumns, 10);
    } else {
        EXPECT_EQ(mixedColumns, 0);
    }
}

// The programs build as one batch, waited for by the first frame: one broken shader among
// them stops that frame, naming the shader and the compiler's complaint.
TEST(GlBackendTest, BrokenShaderIsNamedByTheFirstFrame) {
    if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
    const std::filesystem::path shaders = std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders";
    for (const char* broken : {"particle.frag", "ui.vert"}) {
        TempAssets folder;
        for (const auto& file : std::filesystem::directory_iterator(shaders))
            std::filesystem::copy(file.path(), folder.Root() / file.path().filename());
        std::ofstream(folder.Root() / broken) << "void main() { undeclared = 1.0; }\n";
        engine::FrameList frame;
        frame.width = frame.height = 8;
        try {
            engine::GlBackend backend(folder.Root());
            backend.Draw(frame, nullptr);
            ADD_FAILURE() << broken << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("shader ") + broken),
                      std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("does not compile"), std::string::npos);
        }
    }
}

// A uniform the program declares but a shader's variant never reads would leave the
// property without effect: the backend refuses the declaration by the first frame.
TEST(GlShaderTest, APropertyItsShaderNeverReadsFailsTheBackend) {
    if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
    TempAssets assets;
    assets.CopyFolder(std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders", "shaders");
    std::ifstream in(assets.Root() / "shaders/mesh.json");
    nlohmann::json declaration = nlohmann::json::parse(in);
    declaration["shaders"]["Lit"]["properties"]["_XPos"] = {{"type", "float"},
                                                            {"uniform", "u_xpos"}};
    assets.Write("shaders/mesh.json", declaration.dump());
    engine::FrameList frame;
    frame.width = frame.height = 8;
    try {
        engine::GlBackend backend(assets.Root() / "shaders");
        backend.Draw(frame, nullptr);
        ADD_FAILURE() << "the backend took the declaration";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("shader Lit: its program does not use u_xpos"),
                  std::string::npos)
            << e.what();
    }
}

// A floor with a crate standing still and a customer walking across, under a pixel budget.
const char* kStillScene = R"({"nodes": [
  {"name": "Camera", "position": [0, 3, -6], "rotation": [20, 0, 0],
   "components": [{"type": "Camera", "isMain": true, "clearColor": "#101018"}]},
  {"name": "Key", "rotation": [40, 100, 0], "components": [{"type": "Light"}]},
  {"name": "Floor", "scale": [8, 0.1, 8],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey", "parts": [{"shape": "box"}]}]},
  {"name": "Crate", "position": [-1.5, 1.3, 1], "scale": [0.8, 2.6, 0.8],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey", "parts": [{"shape": "box"}]}]},
  {"name": "Customer", "position": [0, 0.8, 0], "scale": [0.5, 1.6, 0.5],
   "components": [{"type": "MeshRenderer", "material": "Materials/Grey", "parts": [{"shape": "box"}]}]},
  {"name": "Pane", "position": [1.5, 1, 1.5], "scale": [1, 1.5, 0.1],
   "components": [{"type": "MeshRenderer", "material": "Materials/Glass", "parts": [{"shape": "box"}]}]},
  {"name": "Glass", "position": [-1, 0.4, -1], "scale": [0.4, 0.6, 0.4],
   "components": [{"type": "MeshRenderer", "material": "Materials/Glass", "parts": [{"shape": "cylinder"}]}]}
]})";

class GlStillSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestGlContext()) GTEST_SKIP() << "no OpenGL ES context (no DISPLAY?)";
        engine = OpenScene(assets, kStillScene,
                           {{"resources/Materials/Grey.json",
                             R"({"shader": "Lit", "colors": {"_MainColor": "#c0c0c0"}})"},
                            {"resources/Materials/Glass.json",
                             R"({"shader": "Glass", "colors": {"_MainColor": [0.8, 0.9, 1, 0.3]}})"}});
        renderer = &engine->GetService<engine::Renderer>();
        NewBackend();
        renderer->RedirectScreen(true);
        renderer->Resolution().SetBudget(kWidth * kHeight / 4);
        engine->LoadSceneNow(0);
        customer = engine->FindNode("Customer");
    }

    void NewBackend() {
        renderer->SetBackend(std::make_unique<engine::GlBackend>(assets.Root() / "shaders"));
    }
    // The frame as a backend that has drawn nothing before draws it.
    std::vector<uint8_t> DrawnAnew() {
        NewBackend();
        renderer->RenderFrame();
        return renderer->ReadScreenPixels();
    }
    std::vector<uint8_t> Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            customer->SetLocalPosition(customer->LocalPosition() + engine::Vec3{0.02f, 0, 0});
            engine->RunFrame(1.0f / 60);
        }
        return renderer->ReadScreenPixels();
    }
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += std::memcmp(&a[i], &b[i], 4) != 0;
        return n;
    }

    TempAssets assets;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    engine::Node* customer = nullptr;
};

// The key light's casters darken the floor they hide from it, and only darken it.
TEST_F(GlStillSceneTest, CastersShadeTheFloor) {
    const std::vector<uint8_t> shaded = Walk(1);
    engine->FindNode("Key")->GetComponent<engine::Light>()->shadows = false;
    const std::vector<uint8_t> unshaded = DrawnAnew();
    int darker = 0, lighter = 0;
    for (size_t i = 0; i + 3 < shaded.size(); i += 4) {
        darker += shaded[i] + 8 < unshaded[i];
        lighter += shaded[i] > unshaded[i] + 8;
    }
    EXPECT_GT(darker, 2000);
    EXPECT_EQ(lighter, 0);
}

// Whatever stood still long enough to be drawn once and copied in, the picture is the one a
// backend drawing everything anew gives: the walking customer's shadow moves over the copied
// floor, and a crate that changes colour shows its new colour.
TEST_F(GlStillSceneTest, CopiedStillMeshesShowWhatDrawingThemAnewShows) {
    const std::vector<uint8_t> start = Walk(1);
    const std::vector<uint8_t> copied = Walk(2 * engine::StillScene::kStillFrames);
    EXPECT_GT(Differing(start, copied), 100);  // the customer and its shadow moved
    EXPECT_EQ(Differing(copied, DrawnAnew()), 0);

    Walk(2 * engine::StillScene::kStillFrames);
    engine->FindNode("Crate")->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor(
        "_MainColor", {1, 0, 0, 1});
    const std::vector<uint8_t> recoloured = Walk(1);
    EXPECT_EQ(Differing(recoloured, DrawnAnew()), 0);
}

// The screen's image keeps its picture from frame to frame, so a frame draws again only what
// changed; the picture stays the one drawing it whole gives, while the customer walks below
// a card that moves, turns translucent and goes, under a bar that stays, and a glass moves
// on the floor in front of a pane that stays.
TEST_F(GlStillSceneTest, AScreenThatKeepsItsPictureShowsWhatDrawingItWholeShows) {
    engine::Rect card{100, 250, 100, 80};
    engine::Rgba cardColor{0, 0.5f, 1, 1};
    bool shown = true;
    renderer->AddUiPainter([&](engine::UiDrawList& list, int, int) {
        list.AddRect({0, 600, kWidth, 40}, {0.3f, 0.1f, 0.1f, 1});
        if (shown) list.AddRect(card, cardColor);
    });
    // The customer walks from the left to the right half of the picture meanwhile.
    auto settle = [this] {
        customer->SetLocalPosition({-0.6f, 0.8f, 0});
        Walk(2 * engine::StillScene::kStillFrames);
    };
    // Drawn over what the frames before left, against the same frame drawn anew.
    auto kept = [this] {
        const std::vector<uint8_t> walked = Walk(1);
        return Differing(walked, DrawnAnew());
    };
    settle();
    card.x += 60;
    EXPECT_EQ(kept(), 0) << "moved";
    settle();
    cardColor.a = 0.5f;
    EXPECT_EQ(kept(), 0) << "translucent";
    settle();
    shown = false;
    EXPECT_EQ(kept(), 0) << "gone";
    settle();
    engine::Node* glass = engine->FindNode("Glass");
    glass->SetLocalPosition(glass->LocalPosition() + engine::Vec3{0.3f, 0, 0});
    EXPECT_EQ(kept(), 0) << "glass moved";
}

// Each test runs twice, with a fresh fixture each time. The generator's names become part of the
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Antialiasing, GlSceneTest,
                         ::testing::Values(engine::Antialiasing::Off, engine::Antialiasing::On),
                         [](const ::testing::TestParamInfo<engine::Antialiasing>& param) {
                             return param.param == engine::Antialiasing::On ? "Multisampled"
                                                                            : "Aliased";
                         });

}  // namespace

#endif  // BARTENDER_TEST_GL
