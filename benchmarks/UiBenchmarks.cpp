#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace {

// A canvas of 300 widgets: 20 stretched panels of 14 images each, plus a full-screen
// background and its label, the panels scaled and rotated a little. Each iteration the
// screen changes size, so every rectangle is placed again, and the pointer falls on the
// background, the last target found: the whole canvas is laid out and searched.
void CanvasLayout(benchmark::State& state) {
    engine::Engine e;
    engine::Node* root = e.CreateNode("Canvas");
    root->AddComponent<engine::Canvas>()->matchWidthOrHeight = 0.5f;
    engine::Node* back = e.CreateNode("Back", root);
    auto* backRect = back->AddComponent<engine::RectTransform>();
    backRect->SetAnchorMin({0, 0});
    backRect->SetAnchorMax({1, 1});
    backRect->SetSizeDelta({0, 0});
    back->AddComponent<engine::Image>();
    int widgets = 1;
    for (int p = 0; p < 20; ++p) {
        engine::Node* panel = e.CreateNode("Panel" + std::to_string(p), back);
        auto* rect = panel->AddComponent<engine::RectTransform>();
        const float row = static_cast<float>(p % 5) * 0.2f;
        const float column = static_cast<float>(p / 5) * 0.25f;
        rect->SetAnchorMin({column, row});
        rect->SetAnchorMax({column + 0.25f, row + 0.2f});
        rect->SetSizeDelta({-8, -8});
        panel->SetLocalScale({0.9f, 0.9f, 1});
        panel->SetLocalRotation(engine::Quat::Euler(0, 0, 3));
        panel->AddComponent<engine::Image>();
        ++widgets;
        for (int i = 0; i < 14 && widgets < 300; ++i, ++widgets) {
            engine::Node* item = e.CreateNode("Item" + std::to_string(i), panel);
            auto* itemRect = item->AddComponent<engine::RectTransform>();
            itemRect->SetAnchorMin({0, static_cast<float>(i) / 14});
            itemRect->SetAnchorMax({1, static_cast<float>(i + 1) / 14});
            itemRect->SetSizeDelta({-4, -2});
            item->AddComponent<engine::Image>();
        }
    }
    // Make up the 300 with a label on the background.
    while (widgets < 300) {
        engine::Node* label = e.CreateNode("Label", back);
        label->AddComponent<engine::RectTransform>();
        label->AddComponent<engine::Image>()->raycastTarget = false;
        ++widgets;
    }
    engine::Screen& screen = engine::Screen::Of(e);
    engine::PointerRouter& router = engine::PointerRouter::Of(e);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        screen.SetSize(wide ? 1080 : 720, wide ? 1920 : 1280);
        engine::Graphic* hit = router.Raycast({2, 2});
        benchmark::DoNotOptimize(hit);
        if (hit != back->GetComponent<engine::Image>()) state.SkipWithError("missed the back");
    }
    state.counters["widgets"] = widgets;
}
BENCHMARK(CanvasLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
