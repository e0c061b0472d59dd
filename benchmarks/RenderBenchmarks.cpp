// The renderer on Mesa's software rasteriser, off screen (no display needed): one 720 x 1280
// frame of 300 meshes and 100 widgets, drawn to the end.
#include <benchmark/benchmark.h>

#include <string>

#include "benchmarks/GlContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempAssets.h"

namespace {

void AddMeshes(engine::Engine& e) {
    auto& assets = e.GetAssets();
    // These names resolve to the JSON files under resources/Materials, so the files must be
    // written before this runs.
    const engine::Material* solid = assets.Load<engine::Material>("Materials/Wood");
    const engine::Material* glass = assets.Load<engine::Material>("Materials/Glass");
    const engine::PrimitiveShape shapes[] = {
        engine::PrimitiveShape::RoundedBox, engine::PrimitiveShape::Cylinder,
        engine::PrimitiveShape::Sphere,     engine::PrimitiveShape::Capsule,
        engine::PrimitiveShape::Torus,      engine::PrimitiveShape::Box};
    for (int i = 0; i < 300; ++i) {
        engine::Node* node = e.CreateNode("Mesh" + std::to_string(i));
        // Whole-number division splits i into 15 columns, 5 rows and 4 layers. For i = 100 the
        // column is 10, the row 6 % 5 = 1 and the layer 1, so the mesh stands at (1.2, 0.5, 2.8).
        node->SetLocalPosition({static_cast<float>(i % 15) * 0.4f - 2.8f,
                                static_cast<float>(i / 15 % 5) * 0.5f,
                                static_cast<float>(i / 75) * 0.8f + 2});
        node->SetLocalScale({0.3f, 0.3f, 0.3f});
        auto* mesh = node->AddComponent<engine::MeshRenderer>();
        engine::Primitive part;
        // Each shape is used 50 times. Glass falls on multiples of 10, whose remainder by 6 is 0,
        // 4 or 2, so only rounded boxes, tori and spheres are transparent.
        part.shape = shapes[i % 6];
        mesh->parts = {part};
        mesh->material = i % 10 == 0 ? glass : solid;  // a tenth transparent, sorted
    }
    engine::Node* floor = e.CreateNode("Floor");
    floor->SetLocalPosition({0, -0.3f, 4});
    floor->SetLocalScale({8, 0.1f, 6});
    floor->AddComponent<engine::MeshRenderer>()->material = solid;
}

void AddWidgets(engine::Engine& e) {
    engine::Node* canvas = e.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 100; ++i) {
        engine::Node* node = e.CreateNode("Widget" + std::to_string(i), canvas);
        auto* rect = node->AddComponent<engine::RectTransform>();
        // Both anchors sit on the same point, so the parent's size adds nothing and the size delta
        // is the widget's whole size.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({160, 48});
        // Four columns 180 apart and 25 rows 50 apart leave gaps of 20 and 2 between widgets of
        // 160 x 48. The last row is at 24 * 50 + 30 = 1230, within the 1280 of the screen.
        rect->SetAnchoredPosition(
            {static_cast<float>(i % 4) * 180 + 90, static_cast<float>(i / 4) * 50 + 30});
        if (i % 2 == 0) {
            auto* image = node->AddComponent<engine::Image>();
            image->color = {0.2f, 0.15f, 0.1f, 0.8f};
        } else {
            auto* text = node->AddComponent<engine::Text>();
            // The number makes every label different, so no two text widgets show the same string.
            text->text = "ORDER " + std::to_string(i) + "$";
            text->fontSize = 28;
        }
    }
}

void RenderFrame(benchmark::State& state) {
    // The backend below needs a current context, so without one the benchmark is reported as
    // skipped before anything is built.
    if (!MakeGlContext()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    // Declared before the engine and therefore destroyed after it, so the folder's owner outlives
    // everything that loads from it. Only the shaders are the game's own; the materials are
    // written here, and the font is read from the system's fonts.
    TempAssets assets;
    assets.CopyFolder(std::filesystem::path(BARTENDER_ASSETS_DIR) / "shaders", "shaders");
    assets.Write("resources/Materials/Wood.json",
                 R"({"shader": "Lit", "colors": {"_MainColor": "#a06030"}})");
    assets.Write("resources/Materials/Glass.json",
                 R"({"shader": "Glass", "colors": {"_MainColor": "#c0e0ff40"}})");
    assets.Write("resources/Fonts/Regular.json",
                 R"({"file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    engine::Engine e({.assetRoot = assets.Root()});
    engine::Screen::Of(e).SetSize(720, 1280);
    auto& renderer = e.GetService<engine::Renderer>();
    renderer.SetBackend(std::make_unique<engine::GlBackend>(assets.Root() / "shaders"));
    renderer.RedirectScreen(true);
    engine::Node* camera = e.CreateNode("Camera");
    camera->SetLocalPosition({0, 2, -3});
    camera->SetLocalRotation(engine::Quat::Euler(20, 0, 0));
    camera->AddComponent<engine::Camera>()->isMain = true;
    engine::Node* key = e.CreateNode("Key");
    key->SetLocalRotation(engine::Quat::Euler(50, 30, 0));
    key->AddComponent<engine::Light>();
    AddMeshes(e);
    AddWidgets(e);
    renderer.RenderFrame();  // uploads meshes, bakes glyphs
    // Waits for the first frame's drawing to end, so that its one-time work is not counted in the
    // processor time measured from here on.
    renderer.Backend().Finish();
    double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        renderer.RenderFrame();
        // Without this wait an iteration could end with drawing still queued, and its cost would
        // slip into a later one.
        renderer.Backend().Finish();
    }
    // The work of a frame summed over all threads: the figure that does not depend on how
    // many cores are free at the time.
    state.counters["allThreadsCpuMs"] =
        (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    // Names the driver beside the result, since figures from different rasterisers do not compare.
    state.SetLabel(engine::GlBackend::VersionString());
}
// Wall-clock time is used because the rasteriser's workers draw on other threads, which the main
// thread's processor time would miss.
BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
