#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ScreenChanges.h"
#include "platform/render/Sprite.h"

namespace {

using engine::Rect;
using Parts = std::vector<Rect>;

constexpr int kWidth = 200, kHeight = 300;
const Rect kWhole{0, 0, kWidth, kHeight};
const Rect kBar{0, 280, 200, 20};

// A card that may move, change colour or picture, or go; a bar that stays; a square.
struct Interface {
    Rect card{50, 50, 40, 30};
    engine::Rgba color{1, 1, 1, 1};
    const engine::Sprite* sprite = nullptr;
    bool shown = true;
    engine::Rgba square{1, 0, 0, 1};

    const engine::UiDrawList& List() {
        list.Clear();
        if (shown) {
            if (sprite)
                list.AddSprite(card, *sprite, color);
            else
                list.AddRect(card, color);
        }
        list.AddRect(kBar, {0, 0, 0, 1});
        list.AddRect({150, 10, 20, 20}, square);
        return list;
    }
    engine::UiDrawList list;
};

TEST(ScreenChangesTest, AFrameDrawsAgainWhereItsInterfaceOrSceneChanged) {
    const engine::Sprite other(2, 2, std::vector<uint8_t>(16, 255));
    struct Case {
        const char* what;
        void (*change)(Interface&, const engine::Sprite&);
        Parts expected;  // the boxes changed, a pixel around
    } cases[] = {
        {"nothing", [](Interface&, const engine::Sprite&) {}, {}},
        {"moved",
         [](Interface& ui, const engine::Sprite&) { ui.card.x += 10; },
         {Rect{49, 49, 52, 32}}},
        {"recoloured",
         [](Interface& ui, const engine::Sprite&) { ui.color.g = 0.5f; },
         {Rect{49, 49, 42, 32}}},
        {"another picture",
         [](Interface& ui, const engine::Sprite& s) { ui.sprite = &s; },
         {Rect{49, 49, 42, 32}}},
        {"gone",
         [](Interface& ui, const engine::Sprite&) { ui.shown = false; },
         {Rect{49, 49, 42, 32}}},
        // Two parts: the bar between them in the drawing order is not drawn again.
        {"two apart",
         [](Interface& ui, const engine::Sprite&) {
             ui.card.y += 100;
             ui.square.g = 1;
         },
         {Rect{49, 49, 42, 132}, Rect{149, 9, 22, 22}}},
    };
    for (const Case& c : cases) {
        engine::ScreenChanges changes;
        Interface ui;
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Parts{kWhole}) << c.what;
        c.change(ui, other);
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), c.expected) << c.what;
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Parts{}) << c.what;
    }
}

TEST(ScreenChangesTest, ASceneChangeIsDrawnAgainInItsFrameAndTheNext) {
    engine::ScreenChanges changes;
    Interface ui;
    changes.Update(kWidth, kHeight, &ui.List(), false, {});
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {{100.5f, 100, 10, 10}}),
              (Parts{Rect{99, 99, 13, 12}}));
    // Where it was is drawn again too: the customer has moved on.
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {Rect{120, 100, 10, 10}}),
              (Parts{Rect{99, 99, 32, 12}}));
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}),
              (Parts{Rect{119, 99, 12, 12}}));
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Parts{});
    // Many changes far apart come to a few parts that take them all in.
    Parts many;
    for (int i = 0; i < 10; ++i)
        many.push_back({i % 2 ? 180.0f : 0.0f, static_cast<float>(30 * i), 2, 2});
    const Parts parts = changes.Update(kWidth, kHeight, &ui.List(), false, many);
    EXPECT_LE(parts.size(), engine::ScreenChanges::kMostParts);
    for (const Rect& r : many)
        EXPECT_TRUE(
            std::any_of(parts.begin(), parts.end(),
                        [&](const Rect& p) { return p.Contains(r.Min()) && p.Contains(r.Max()); }))
            << r.x << "," << r.y;
}

// The whole screen, whatever else: all of the scene changed, the screen's size, or the
// picture was lost.
TEST(ScreenChangesTest, AFrameIsDrawnWholeWhenItsPictureCannotBeKept) {
    engine::ScreenChanges changes;
    Interface ui;
    changes.Update(kWidth, kHeight, &ui.List(), false, {});
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), true, {}), Parts{kWhole});
    EXPECT_EQ(changes.Update(kWidth, kHeight + 1, &ui.List(), false, {}),
              (Parts{{0, 0, kWidth, kHeight + 1}}));
    changes.Forget();
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Parts{kWhole});
}

}  // namespace
