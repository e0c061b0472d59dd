#include <gtest/gtest.h>

#include "platform/render/ScreenChanges.h"
#include "platform/render/Sprite.h"

namespace {

using engine::Rect;

constexpr int kWidth = 200, kHeight = 300;
const Rect kWhole{0, 0, kWidth, kHeight};
const Rect kBar{0, 280, 200, 20};

// A bar that stays, and a card that may move, change colour or picture, or go.
struct Interface {
    Rect card{50, 50, 40, 30};
    engine::Rgba color{1, 1, 1, 1};
    const engine::Sprite* sprite = nullptr;
    bool shown = true;

    const engine::UiDrawList& List() {
        list.Clear();
        list.AddRect(kBar, {0, 0, 0, 1});
        if (shown) {
            if (sprite)
                list.AddSprite(card, *sprite, color);
            else
                list.AddRect(card, color);
        }
        list.AddRect({150, 10, 20, 20}, {1, 0, 0, 1});  // drawn after the card
        return list;
    }
    engine::UiDrawList list;
};

TEST(ScreenChangesTest, AFrameDrawsAgainWhereItsInterfaceOrSceneChanged) {
    const engine::Sprite other(2, 2, std::vector<uint8_t>(16, 255));
    struct Case {
        const char* what;
        void (*change)(Interface&, const engine::Sprite&);
        Rect expected;  // the card's box and its move, a pixel around
    } cases[] = {
        {"nothing", [](Interface&, const engine::Sprite&) {}, {}},
        {"moved", [](Interface& ui, const engine::Sprite&) { ui.card.x += 10; }, {49, 49, 52, 32}},
        {"recoloured",
         [](Interface& ui, const engine::Sprite&) { ui.color.g = 0.5f; },
         {49, 49, 42, 32}},
        {"another picture",
         [](Interface& ui, const engine::Sprite& s) { ui.sprite = &s; },
         {49, 49, 42, 32}},
        {"gone", [](Interface& ui, const engine::Sprite&) { ui.shown = false; }, {49, 49, 42, 32}},
    };
    for (const Case& c : cases) {
        engine::ScreenChanges changes;
        Interface ui;
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), kWhole) << c.what;
        c.change(ui, other);
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), c.expected) << c.what;
        EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Rect{}) << c.what;
    }
}

TEST(ScreenChangesTest, ASceneChangeIsDrawnAgainInItsFrameAndTheNext) {
    engine::ScreenChanges changes;
    Interface ui;
    changes.Update(kWidth, kHeight, &ui.List(), false, {});
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {{100.5f, 100, 10, 10}}),
              (Rect{99, 99, 13, 12}));
    // Where it was is drawn again too: the customer has moved on.
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {{120, 100, 10, 10}}),
              (Rect{99, 99, 32, 12}));
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), (Rect{119, 99, 12, 12}));
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), Rect{});
}

// The whole screen, whatever else: all of the scene changed, the screen's size, or the
// picture was lost.
TEST(ScreenChangesTest, AFrameIsDrawnWholeWhenItsPictureCannotBeKept) {
    engine::ScreenChanges changes;
    Interface ui;
    changes.Update(kWidth, kHeight, &ui.List(), false, {});
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), true, {}), kWhole);
    EXPECT_EQ(changes.Update(kWidth, kHeight + 1, &ui.List(), false, {}),
              (Rect{0, 0, kWidth, kHeight + 1}));
    changes.Forget();
    EXPECT_EQ(changes.Update(kWidth, kHeight, &ui.List(), false, {}), kWhole);
    EXPECT_EQ(changes.Update(kWidth, kHeight, nullptr, false, {}), (Rect{0, 9, 200, 291}));
}

}  // namespace
