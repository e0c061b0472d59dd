/*
 * Checks how RichText splits markup into styled runs and how Image limits its fill amount. Two
 * tests run tables of inputs, one reads a label styled in code, and the last loads both components
 * from a JSON scene written to a temporary folder. Expected runs are compared whole, so text,
 * colour, size and boldness must all match, as must the points where one run ends and the next
 * begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "tests/support/TempAssets.h"

namespace {

using engine::Rgba;
using engine::RichText;
using engine::TextRun;

const Rgba kWhite{1, 1, 1, 1};
const Rgba kRed{1, 0, 0, 1};
const Rgba kGreen{0, 1, 0, 1};

TEST(RichTextTest, MarkupIntoRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Untagged text must come out in this style, and a tag changes only its own property:
    // "<b>b</b>" stays white at size 20.
    const TextRun base{"", kWhite, 20, false};
    // Closing a tag restores the enclosing value, so "ECT" is red again after the green "F". In
    // "<b><b>x</b>y</b>z" the first "</b>" leaves one bold tag open, so "y" is still bold and
    // joins "x" in a single run.
    const Case cases[] = {
        {"plain", {{"plain", kWhite, 20, false}}},
        {"", {}},
        {"a<b>b</b>c",
         {{"a", kWhite, 20, false}, {"b", kWhite, 20, true}, {"c", kWhite, 20, false}}},
        {"<color=#ff0000>PER<color=#00ff00>F</color>ECT</color>",
         {{"PER", kRed, 20, false}, {"F", kGreen, 20, false}, {"ECT", kRed, 20, false}}},
        {"<size=40><b>BIG</b></size>!", {{"BIG", kWhite, 40, true}, {"!", kWhite, 20, false}}},
        {"<color=#ff000080>x", {{"x", {1, 0, 0, 128.0f / 255}, 20, false}}},
        // Unknown, malformed or unmatched tags show as written; open tags run to the end.
        {"<i>x</i>", {{"<i>x</i>", kWhite, 20, false}}},
        {"</b>x", {{"</b>x", kWhite, 20, false}}},
        {"<color=red>x", {{"<color=red>x", kWhite, 20, false}}},
        {"<size=-3>x<size=>", {{"<size=-3>x<size=>", kWhite, 20, false}}},
        {"1 < 2 <b", {{"1 < 2 <b", kWhite, 20, false}}},
        {"<b>open", {{"open", kWhite, 20, true}}},
        {"<b><b>x</b>y</b>z", {{"xy", kWhite, 20, true}, {"z", kWhite, 20, false}}},
    };
    // Every case shares one assertion, so the markup is printed to tell which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(RichText::Parse(c.markup, base), c.runs) << c.markup;
}

TEST(RichTextTest, LabelStyleIsTheBaseOfItsRuns) {
    engine::Engine engine;
    RichText* label = engine.CreateNode("label")->AddComponent<RichText>();
    label->text = "<b>12</b>$";
    label->color = kGreen;
    label->fontSize = 10;
    EXPECT_EQ(label->Runs(),
              (std::vector<TextRun>{{"12", kGreen, 10, true}, {"$", kGreen, 10, false}}));
    EXPECT_EQ(label->PlainText(), "12$");
    EXPECT_FALSE(label->raycastTarget);
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    engine::Engine engine;
    engine::Image* image = engine.CreateNode("image")->AddComponent<engine::Image>();
    struct Case {
        float set, read;
    };
    // NaN compares false with both bounds, so it needs its own case; it must read back as 0.
    for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{1.5f, 1}, Case{NAN, 0}, Case{1, 1}}) {
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->FillAmount(), c.read) << c.set;
    }
    // The loop's last case leaves the amount at 1, so each addition asks for 1.7 and must be held
    // at 1.
    image->SetFillAmount(image->FillAmount() + 0.7f);
    image->SetFillAmount(image->FillAmount() + 0.7f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
}

TEST(ImageTest, AuthoredWidgets) {
    // Declared before the engine so that the folder is removed only after the engine is destroyed.
    TempAssets assets;
    assets.Write("scenes/scenes.json", R"(["S"])");
    assets.Write("scenes/S.json", R"({"nodes": [{"name": "I", "components": [
        {"type": "Image", "sprite": "Sprites/Coin", "fillMethod": 3, "fillAmount": 3,
         "color": "#ff0000", "raycastTarget": false},
        {"type": "RichText", "text": "<b>x</b>", "fontSize": 12, "alignment": 3,
         "bold": true}]}]})");
    engine::Engine engine({.assetRoot = assets.Root()});
    // Index 0 picks "S" from the list in scenes.json, which leads to scenes/S.json.
    engine.LoadSceneNow(0);
    const engine::Node* node = engine.FindNode("I");
    const engine::Image* image = node->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, "Sprites/Coin");
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Radial);
    // The authored 3 is held to the same limit as a value passed to SetFillAmount.
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(image->color, kRed);
    EXPECT_FALSE(image->raycastTarget);
    const RichText* text = node->GetComponent<RichText>();
    EXPECT_EQ(text->alignment, engine::TextAlignment::MiddleLeft);
    EXPECT_EQ(text->fontSize, 12);
    // The scene gives the text no colour, so white here is the component's default.
    EXPECT_EQ(text->Runs(), (std::vector<TextRun>{{"x", kWhite, 12, true}}));
}

}  // namespace
