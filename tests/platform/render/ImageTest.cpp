#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadContext.h"
#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Text.h"
#include "tests/support/TempAssets.h"

namespace {

using engine::Rgba;

// The default tolerance of 0.02 is about five levels of 255, enough for rounding to bytes.
void ExpectColor(Rgba actual, Rgba expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(SpriteTest, ShapesPaintInOrderWithSoftEdges) {
    TempAssets assets;
    assets.Write("resources/Sprites/Badge.json", R"({"size": [20, 10], "shapes": [
        {"rect": [0, 0, 20, 10], "fill": "#0000ff"},
        {"circle": [15, 5, 3], "fill": "#ff000080"}]})");
    engine::Engine engine({.assetRoot = assets.Root()});
    const auto* sprite = engine.GetAssets().Load<engine::Sprite>("Sprites/Badge");
    ASSERT_EQ(sprite->Width(), 20);
    ExpectColor(sprite->PixelAt(2, 2), {0, 0, 1, 1});
    // Alpha 0x80 is 128 / 255, about 0.5, so the later circle leaves half of the blue under it and
    // the result stays opaque.
    ExpectColor(sprite->PixelAt(15, 5), {0.5f, 0, 0.5f, 1});  // half red over blue
    // The pixel's centre (17.5, 6.5) is about 2.9 from the circle's centre, just inside the radius
    // of 3, so the circle covers it partly and its red falls between none and the full 0.5.
    Rgba edge = sprite->PixelAt(17, 6);                       // the circle's rim
    EXPECT_GT(edge.r, 0.05f);
    EXPECT_LT(edge.r, 0.45f);
}

TEST(SpriteTest, RejectsSizesAndShapesItCannotPaint) {
    // In turn: an empty side, a side far too long, an unknown shape, a polygon with two points,
    // and a misspelt key. The last must fail rather than be ignored, or a typo would silently drop
    // a fill.
    const char* cases[] = {
        R"({"size": [0, 10], "shapes": []})",
        R"({"size": [100000, 10], "shapes": []})",
        R"({"size": [10, 10], "shapes": [{"blob": [1, 2]}]})",
        R"({"size": [10, 10], "shapes": [{"polygon": [[0, 0], [1, 1]]}]})",
        R"({"size": [10, 10], "shapes": [{"rect": [0, 0, 5, 5], "fil": "#fff"}]})",
    };
    for (const char* json : cases) {
        // Each case gets its own folder and engine, so no sprite cached under the same name can
        // answer for the next case.
        TempAssets assets;
        assets.Write("resources/Sprites/S.json", json);
        engine::Engine engine({.assetRoot = assets.Root()});
        EXPECT_THROW(engine.GetAssets().Load<engine::Sprite>("Sprites/S"), engine::LoadError)
            << json;
    }
}

// Drawn three times its size, a sprite is the same picture: each 3 x 3 block averages to the
// pixel drawn at its authored size, soft edges included (within what sampling changes).
TEST(SpriteTest, ScaledSpriteIsTheSamePictureAtMorePixels) {
    const auto json =
        nlohmann::json::parse(R"({"size": [16, 12], "border": [2, 0, 2, 0], "shapes": [
        {"rect": [0, 0, 16, 12], "radius": 3, "fill": "#203040"},
        {"circle": [6, 6, 4.3], "fill": "#ff8000"},
        {"polygon": [[9, 1], [15, 6], [9, 11]], "fill": "#ffffffc0"}]})");
    engine::LoadContext ctx("Icon.json", nullptr);
    auto small = engine::Sprite::LoadScaled(json, ctx, 1);
    auto large = engine::Sprite::LoadScaled(json, ctx, 3);
    ASSERT_EQ(large->Width(), 48);
    ASSERT_EQ(large->Height(), 36);
    // The border scales with the picture: 2 * 3 = 6.
    EXPECT_FLOAT_EQ(large->Border().x, 6);
    float worst = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba sum{};
            for (int i = 0; i < 9; ++i) {
                // i walks the block row by row: for pixel (4, 2), i = 5 reads column 4 * 3 + 2 =
                // 14 and row 2 * 3 + 1 = 7.
                Rgba c = large->PixelAt(x * 3 + i % 3, y * 3 + i / 3);
                // Colours are weighted by alpha before averaging, so the colour of a transparent
                // pixel outside the rounded corners counts for nothing. The small picture's
                // colours are multiplied by alpha below to match.
                sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
            }
            Rgba p = small->PixelAt(x, y);
            // Keeps the largest difference over the whole picture in alpha, red and green.
            worst = std::max({worst, std::abs(sum.a / 9 - p.a), std::abs(sum.r / 9 - p.r * p.a),
                              std::abs(sum.g / 9 - p.g * p.a)});
        }
    EXPECT_LT(worst, 0.12f);
    // And the edges stay one pixel soft: across the circle's left rim, one pixel is partly
    // orange.
    int partial = 0;
    // Row 18 runs through the circle's centre at three times the size, and the left rim is at (6 -
    // 4.3) * 3 = 5.1, well within these twelve pixels.
    for (int x = 0; x < 12; ++x) {
        // 0.125 is the red of #203040 and 1 that of the orange, so share runs from 0 outside the
        // circle to 1 inside. An edge merely enlarged from the small picture would spread over
        // several pixels.
        float share = (large->PixelAt(x, 18).r - 0.125f) / (1 - 0.125f);
        partial += share > 0.1f && share < 0.9f ? 1 : 0;
    }
    EXPECT_EQ(partial, 1);
    // The authored 16 x 12 would become 3200 x 2400.
    EXPECT_THROW(engine::Sprite::LoadScaled(json, ctx, 200), engine::LoadError);  // too large
    EXPECT_THROW(engine::Sprite::LoadScaled(json, ctx, 0), engine::LoadError);
}

// Paints the sprite at the scale and compares each pixel's alpha with `expected(x, y, scale)`
// (pixel indices): expects none wrong and more than `edges` partly covered.
void ExpectAlphas(const nlohmann::json& json, float scale, int edges,
                  const std::function<float(int, int, float)>& expected) {
    engine::LoadContext ctx("Shapes.json", nullptr);
    auto sprite = engine::Sprite::LoadScaled(json, ctx, scale);
    int wrong = 0, partial = 0;
    for (int y = 0; y < sprite->Height(); ++y)
        for (int x = 0; x < sprite->Width(); ++x) {
            float alpha = sprite->PixelAt(x, y).a;
            wrong += std::abs(alpha - expected(x, y, scale)) > 0.01f ? 1 : 0;
            partial += alpha > 0 && alpha < 1 ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
    EXPECT_GT(partial, edges) << "scale " << scale;
}

// Round shapes are smoothed over one pixel of their signed distance, out to the last pixel
// their rim reaches: each pixel here is computed again from the distance, at two scales,
// for shapes that cover only a corner of the sprite.
TEST(SpriteTest, RoundShapesAreSmoothedOverOnePixelOfTheirDistance) {
    const auto json = nlohmann::json::parse(R"({"size": [40, 30], "shapes": [
        {"circle": [7.3, 6.2, 3.4], "fill": "#ffffff"},
        {"ring": [30, 8, 4.6], "width": 1.5, "fill": "#ffffff"},
        {"rect": [4.5, 18.2, 11, 7.5], "radius": 2.5, "fill": "#ffffff"}]})");
    auto distance = [](float x, float y) {
        float circle = std::hypot(x - 7.3f, y - 6.2f) - 3.4f;
        float ring = std::abs(std::hypot(x - 30, y - 8) - 4.6f) - 0.75f;
        float qx = std::abs(x - 10) - 3, qy = std::abs(y - 21.95f) - 1.25f;
        float rect = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                     std::min(std::max(qx, qy), 0.0f) - 2.5f;
        return std::min({circle, ring, rect});  // the shapes do not overlap
    };
    for (float scale : {1.0f, 2.5f})
        ExpectAlphas(json, scale, 60, [&](int x, int y, float s) {
            return std::clamp(0.5f - distance((x + 0.5f) / s, (y + 0.5f) / s) * s, 0.0f, 1.0f);
        });
}

// A polygon's pixels are the share of 4 x 4 samples inside it, edges and all, whatever the
// scale: here counted sample by sample against the two triangles of a concave arrow.
TEST(SpriteTest, PolygonPixelsAreTheShareOfTheirSamplesInside) {
    const auto json = nlohmann::json::parse(R"({"size": [20, 14], "shapes": [
        {"polygon": [[1, 1], [18, 7], [1, 13], [6.3, 7]], "fill": "#ffffff"}]})");
    auto side = [](float ax, float ay, float bx, float by, float x, float y) {
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    auto inside = [&](float x, float y) {  // (1,1) (18,7) (6.3,7) or (6.3,7) (18,7) (1,13)
        bool upper = side(1, 1, 18, 7, x, y) > 0 && side(18, 7, 6.3f, 7, x, y) > 0 &&
                     side(6.3f, 7, 1, 1, x, y) > 0;
        bool lower = side(6.3f, 7, 18, 7, x, y) > 0 && side(18, 7, 1, 13, x, y) > 0 &&
                     side(1, 13, 6.3f, 7, x, y) > 0;
        return upper || lower;
    };
    for (float scale : {1.0f, 2.5f})
        ExpectAlphas(json, scale, 20, [&](int x, int y, float s) {
            int hits = 0;
            for (int i = 0; i < 16; ++i)
                hits += inside((x + 0.5f + 0.25f * (i % 4 - 1.5f)) / s,
                               (y + 0.5f + 0.25f * (i / 4 - 1.5f)) / s);
            return hits / 16.0f;
        });
}

TEST(TextTest, DecodesUtf8AndReplacesMalformedBytes) {
    // Valid sequences of one, two and three bytes, then an overlong form (C0 AF) and an encoded
    // surrogate (ED A0 80), both forbidden in UTF-8.
    std::string text = "a\xC4\xB1\xE2\x82\xAC\xC0\xAF\xED\xA0\x80";
    std::vector<uint32_t> cps;
    // NextCodepoint moves the index itself. It must advance even over a malformed byte, or this
    // loop would never end.
    for (size_t at = 0; at < text.size();)
        cps.push_back(engine::NextCodepoint(text, at));
    // How many replacements the bad bytes yield is left open; there must be at least one, and
    // nothing else may follow the euro sign.
    ASSERT_GE(cps.size(), 4u);
    EXPECT_EQ(cps[0], 'a');
    EXPECT_EQ(cps[1], 0x131u);  // dotless i
    EXPECT_EQ(cps[2], 0x20ACu);
    for (size_t i = 3; i < cps.size(); ++i)
        EXPECT_EQ(cps[i], 0xFFFDu);
}

TEST(TextTest, LaysOutWithARealFontWrappingAtTheBoxWidth) {
    auto font = engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    engine::FontFaces faces{font.get(), nullptr};
    std::vector<engine::TextRun> runs{{"I WANT A DRINK", {1, 1, 1, 1}, 30, false}};
    // A width of 0 means no wrapping, giving the full length of the single line.
    engine::Vec2 oneLine = engine::MeasureText(runs, faces, 0);
    EXPECT_GT(oneLine.x, 150);
    EXPECT_NEAR(oneLine.y, font->LineHeight(30), 0.01f);
    // At 60% of that length the text cannot stay on one line. With y up, the box's top is at 100 +
    // 200 = 300.
    engine::TextBox box{{100, 100, oneLine.x * 0.6f, 200},
                        engine::TextAlign::Center,
                        engine::TextAlign::End,
                        true,
                        1};
    auto glyphs = engine::LayoutText(runs, faces, box);
    ASSERT_FALSE(glyphs.empty());
    // Start values beyond any glyph, so the first one replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& g : glyphs) {
        EXPECT_GE(g.min.x, box.rect.x - 1);
        EXPECT_LE(g.max.x, box.rect.x + box.rect.width + 1);
        lowest = std::min(lowest, g.min.y);
        highest = std::max(highest, g.max.y);
    }
    EXPECT_LE(highest, 300 + 1);                    // starts at the top of the box
    EXPECT_LT(lowest, 300 - font->LineHeight(30));  // and wrapped onto a second line
    EXPECT_GT(font->AtlasPixels().size(), 0u);
}

// A label with a minimum size is drawn as large as fits its box, down to that size; a label
// without one keeps its size whatever its text.
TEST(TextTest, ALabelWithAMinimumSizeShrinksToFitItsBox) {
    auto font = engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The same font serves as regular and bold, so the measurements do not depend on which face a
    // label picks.
    engine::FontFaces faces{font.get(), font.get()};
    struct Case {
        const char* name;
        const char* text;
        float minFontSize;
        engine::Vec2 box;
        float expected;  // the size drawn; 0: the largest that fits, below 78
    };
    // The last case expects exactly its minimum of 60, since shrinking stops there whether or not
    // the word fits.
    const Case cases[] = {
        {"fits as it is", "VODKA", 30, {490, 110}, 78},
        {"fixed size overflows", "COSMOPOLITAN", 0, {490, 110}, 78},
        {"long word shrinks", "COSMOPOLITAN", 30, {490, 110}, 0},
        {"two words stay on one line", "TOM COLLINS", 30, {490, 110}, 0},
        {"stops at the minimum", "COSMOPOLITAN", 60, {300, 110}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Text label;
        label.text = c.text;
        label.fontSize = 78;
        label.minFontSize = c.minFontSize;
        const std::vector<engine::TextRun> runs = engine::LabelRuns(label, faces, c.box);
        ASSERT_EQ(runs.size(), 1u);
        // Known sizes are compared directly and skip the checks for fit, because a label of fixed
        // size is allowed to overflow.
        if (c.expected > 0) {
            EXPECT_FLOAT_EQ(runs[0].size, c.expected);
            continue;
        }
        EXPECT_LT(runs[0].size, 78);
        EXPECT_GE(runs[0].size, c.minFontSize);
        const engine::Vec2 drawn = engine::MeasureText(runs, faces, c.box.x);
        EXPECT_LE(drawn.x, c.box.x);
        EXPECT_LE(drawn.y, c.box.y);
        // One percent more must overflow, which shows that the chosen size is the largest to
        // within that step. Height counts too: slightly larger text may wrap onto a second line
        // and still be narrow enough.
        std::vector<engine::TextRun> larger = runs;
        larger[0].size *= 1.01f;
        const engine::Vec2 tooLarge = engine::MeasureText(larger, faces, c.box.x);
        EXPECT_TRUE(tooLarge.x > c.box.x || tooLarge.y > c.box.y);
    }
}

// The outline is smoothed over one screen pixel: text twice the size, or drawn by a widget
// scaled twice, changes its distance field half as much per pixel.
TEST(TextTest, OutlineSmoothingFollowsTheSizeOnScreen) {
    auto font = engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    engine::FontFaces faces{font.get(), nullptr};
    // A single letter makes one quad of four vertices, so the first vertex speaks for the whole
    // glyph. The widget's scale enters through the list's transform, the font size through the
    // run.
    auto edgeAt = [&](float size, float widgetScale) {
        std::vector<engine::TextRun> runs{{"W", {1, 1, 1, 1}, size, false}};
        engine::UiDrawList list;
        list.SetTransform({{0, 0}, {widgetScale, 0}, {0, widgetScale}});
        list.AddText(engine::LayoutText(runs, faces, {{0, 0, 400, 200}}));
        EXPECT_EQ(list.Vertices().size(), 4u);
        return list.Vertices().empty() ? 0.0f : list.Vertices()[0].edge;
    };
    // At the size the font is baked, with no scaling, the field changes by kDistancePerPixel per
    // screen pixel. Doubling either the text or the widget halves that.
    float baked = edgeAt(engine::Font::kBakeSize, 1);
    EXPECT_NEAR(baked, engine::Font::kDistancePerPixel, 1e-4f);
    EXPECT_NEAR(edgeAt(engine::Font::kBakeSize * 2, 1), baked / 2, 1e-4f);
    EXPECT_NEAR(edgeAt(engine::Font::kBakeSize, 2), baked / 2, 1e-4f);
    engine::UiDrawList rects;
    rects.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
    // Plain rectangles have no distance field, and carry an edge of 0.
    EXPECT_EQ(rects.Vertices()[0].edge, 0);
}

TEST(TextTest, CodePointsTheFontLacksShareOneGlyphAndTheAtlasStaysBounded) {
    auto font = engine::Font::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    font->GetGlyph('A');
    // Measured with one glyph in place. If each of the 3000 missing characters took its own space,
    // the atlas would grow far past twice this.
    size_t before = font->AtlasPixels().size();
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 3000; ++cp)
        font->GetGlyph(cp);  // no CJK in it
    EXPECT_LE(font->AtlasPixels().size(), before * 2);
    // Asks for 9184 code points, many of which the font does have, to press against the height
    // limit.
    for (uint32_t cp = 0x20; cp < 0x2400; ++cp)
        font->GetGlyph(cp);
    EXPECT_LE(font->AtlasHeight(), engine::Font::kMaxAtlasHeight);
}

TEST(UiDrawListTest, FillAmountsCutTheSprite) {
    engine::Sprite sprite(4, 4, std::vector<uint8_t>(64, 255));
    engine::UiDrawList list;
    engine::SpriteFill half{engine::SpriteFill::Mode::Horizontal, 0.5f, false};
    list.AddSprite({10, 0, 100, 20}, sprite, {1, 1, 1, 1}, half);
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Half of the width of 100 from x = 10 ends at 60. The texture coordinate is cut by the same
    // half, so the sprite is cropped, not squeezed.
    EXPECT_FLOAT_EQ(list.Vertices()[1].position.x, 60);
    EXPECT_FLOAT_EQ(list.Vertices()[1].uv.x, 0.5f);
    engine::SpriteFill none{engine::SpriteFill::Mode::Radial360, 0, false};
    list.AddSprite({0, 0, 10, 10}, sprite, {1, 1, 1, 1}, none);
    // A fill of nothing adds no vertices, so the count stays at the four from before.
    EXPECT_EQ(list.Vertices().size(), 4u);
    engine::SpriteFill quarter{engine::SpriteFill::Mode::Radial360, 0.25f, false};
    list.AddSprite({0, 0, 10, 10}, sprite, {1, 1, 1, 1}, quarter);
    // Vertices from 4 on belong to the quarter wedge, which must stay right of the centre at x =
    // 5, with a little room for rounding.
    for (size_t i = 4; i < list.Vertices().size(); ++i)
        EXPECT_GE(list.Vertices()[i].position.x, 5 - 1e-4f);
    EXPECT_EQ(list.Batches().size(), 1u);
}

// A sliced panel whose middle is one colour draws that middle as a plain rectangle of the
// tint times that colour, after its eight textured pieces; a middle with any detail in it,
// or next to a pixel of another colour that smoothing would reach, stays textured.
TEST(UiDrawListTest, SlicedMiddleOfOneColourIsDrawnPlain) {
    auto load = [](const char* json) {
        engine::LoadContext ctx("Panel.json", nullptr);
        return engine::Sprite::LoadAsset(nlohmann::json::parse(json), ctx);
    };
    auto panel = load(R"({"size": [48, 48], "border": [18, 18, 18, 18], "shapes": [
        {"rect": [0, 0, 48, 48], "radius": 17, "fill": [1, 0.5, 0.25, 0.8]}]})");
    auto dotted = load(R"({"size": [48, 48], "border": [18, 18, 18, 18], "shapes": [
        {"rect": [0, 0, 48, 48], "radius": 17, "fill": "#ffffff"},
        {"circle": [24, 24, 3], "fill": "#000000"}]})");
    // A dark band 16 pixels wide down the left: outside the middle and the pixel beside it
    // with a border of 17, reached by the smoothing pixel with a border of 16.
    auto banded = [&](int border) {
        std::string b = std::to_string(border);
        return load(("{\"size\": [48, 48], \"border\": [" + b + ", " + b + ", " + b + ", " + b +
                     "], \"shapes\": [{\"rect\": [0, 0, 48, 48], \"fill\": \"#ffffff\"}, "
                     "{\"rect\": [0, 0, 16, 48], \"fill\": \"#000000\"}]}")
                        .c_str());
    };
    EXPECT_TRUE(banded(17)->MiddleColor());
    EXPECT_FALSE(banded(16)->MiddleColor());
    ASSERT_TRUE(panel->MiddleColor());
    EXPECT_FALSE(dotted->MiddleColor());
    engine::SpriteFill sliced{engine::SpriteFill::Mode::Sliced};
    engine::UiDrawList list;
    list.AddSprite({0, 0, 300, 200}, *panel, {0.5f, 1, 1, 0.5f}, sliced);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].sprite, panel.get());
    EXPECT_EQ(list.Batches()[0].indexCount, 8u * 6);
    EXPECT_EQ(list.Batches()[1].sprite, nullptr);
    const engine::UiVertex& corner = list.Vertices()[list.Batches()[1].firstIndex / 6 * 4];
    EXPECT_FLOAT_EQ(corner.position.x, 18);
    EXPECT_FLOAT_EQ(corner.position.y, 18);
    EXPECT_NEAR(corner.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(corner.color.g, 0.5f, 0.01f);
    EXPECT_NEAR(corner.color.b, 0.25f, 0.01f);
    EXPECT_NEAR(corner.color.a, 0.4f, 0.01f);
    engine::UiDrawList detailed;
    detailed.AddSprite({0, 0, 300, 200}, *dotted, {1, 1, 1, 1}, sliced);
    ASSERT_EQ(detailed.Batches().size(), 1u);
    EXPECT_EQ(detailed.Batches()[0].indexCount, 9u * 6);
}

// What the interface covers with opaque colour, which the scene below need not shade: plain
// rectangles and the bands of sliced sprites, never what shows through or is turned.
TEST(UiDrawListTest, OpaqueRectsAreWhatTheInterfaceHidesWhole) {
    // 12 x 12 with a border of 4, its corners cut away.
    std::vector<uint8_t> rounded(12 * 12 * 4, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x < 3 || x > 8) && (y < 3 || y > 8)) rounded[(y * 12 + x) * 4 + 3] = 0;
    const engine::Sprite panel(12, 12, rounded, {4, 4, 4, 4});
    std::vector<uint8_t> holed = rounded;
    holed[(6 * 12 + 6) * 4 + 3] = 254;
    const engine::Sprite seeThrough(12, 12, holed, {4, 4, 4, 4});
    const engine::SpriteFill sliced{engine::SpriteFill::Mode::Sliced};
    using engine::Rect;
    struct Case {
        const char* what;
        std::function<void(engine::UiDrawList&)> draw;
        std::vector<Rect> opaque;
    };
    const Case cases[] = {
        {"plain",
         [](auto& l) {
             l.AddRect({1, 2, 30, 40}, {0, 0, 0, 1});
         },
         {{1, 2, 30, 40}}},
        {"plain, see-through",
         [](auto& l) {
             l.AddRect({1, 2, 30, 40}, {0, 0, 0, 0.99f});
         },
         {}},
        {"plain, turned",
         [](auto& l) {
             l.SetTransform({{0, 0}, {0.8f, 0.6f}, {-0.6f, 0.8f}});
             l.AddRect({1, 2, 30, 40}, {0, 0, 0, 1});
         },
         {}},
        {"plain, scaled",
         [](auto& l) {
             l.SetTransform({{10, 0}, {2, 0}, {0, 2}});
             l.AddRect({1, 2, 30, 40}, {0, 0, 0, 1});
         },
         {{12, 4, 60, 80}}},
        {"sliced panel",
         [&](auto& l) {
             l.AddSprite({0, 0, 100, 50}, panel, {1, 1, 1, 1}, sliced);
         },
         {{0, 4, 100, 42}, {4, 0, 92, 50}}},
        {"sliced panel, see-through tint",
         [&](auto& l) {
             l.AddSprite({0, 0, 100, 50}, panel, {1, 1, 1, 0.5f}, sliced);
         },
         {}},
        {"sliced panel, drawn smaller than its texels",
         [&](auto& l) {
             l.AddSprite({0, 0, 6, 6}, panel, {1, 1, 1, 1}, sliced);
         },
         {}},
        {"sliced, a texel of its middle see-through",
         [&](auto& l) {
             l.AddSprite({0, 0, 100, 50}, seeThrough, {1, 1, 1, 1}, sliced);
         },
         {}},
        {"simple sprite",
         [&](auto& l) {
             l.AddSprite({0, 0, 100, 50}, panel, {1, 1, 1, 1});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UiDrawList list;
        c.draw(list);
        EXPECT_EQ(list.OpaqueRects(), c.opaque);
        list.Clear();
        EXPECT_TRUE(list.OpaqueRects().empty());
    }
}

// The screen less what opaque rectangles cover, in bands from the bottom up: here the cross
// of a sliced panel's two opaque bands in the bottom-left of a wider screen.
TEST(UiDrawListTest, UncoveredIsTheScreenLessTheOpaqueRectangles) {
    engine::UiDrawList list;
    list.AddRect({0, 4, 100, 42}, {0, 0, 0, 1});
    list.AddRect({4, 0, 92, 50}, {0, 0, 0, 1});
    list.AddRect({110, -20, 30, 10}, {0, 0, 0, 1});  // off the screen
    std::vector<engine::Rect> out;
    list.Uncovered(120, 60, 0, out);
    const std::vector<engine::Rect> expected{{0, 0, 4, 4},  {96, 0, 24, 4},  {100, 4, 20, 42},
                                             {0, 46, 4, 4}, {96, 46, 24, 4}, {0, 50, 120, 10}};
    EXPECT_EQ(out, expected);
    list.Uncovered(120, 60, 1, out);  // each rectangle gives a pixel of its edge back
    float area = 0;
    for (const engine::Rect& r : out)
        area += r.width * r.height;
    EXPECT_FLOAT_EQ(area, 120 * 60 - (98 * 40 + 90 * 48 - 90 * 40));
}

// Widgets side by side taking turns between two textures draw as two batches; one that
// overlaps a widget of the other texture drawn before it keeps its place above it.
TEST(UiDrawListTest, GroupsBatchesByTextureWithoutChangingWhatIsOnTop) {
    engine::Sprite a(2, 2, std::vector<uint8_t>(16, 255)), b(2, 2, std::vector<uint8_t>(16, 9));
    engine::UiDrawList list;
    for (int i = 0; i < 6; ++i)  // a b a b a b in a row, apart
        list.AddSprite({static_cast<float>(i) * 20, 0, 10, 10}, i % 2 ? b : a, {1, 1, 1, 1});
    // In drawing order each change of texture opens a new batch.
    ASSERT_EQ(list.Batches().size(), 6u);
    std::vector<uint32_t> indices;
    std::vector<engine::UiBatch> batches;
    list.Grouped(indices, batches);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].sprite, &a);
    EXPECT_EQ(batches[1].sprite, &b);
    EXPECT_EQ(indices.size(), list.Indices().size());
    // The ranges lie end to end: three quads of six indices for the first, so the second starts at
    // 18.
    EXPECT_EQ(batches[1].firstIndex, batches[0].indexCount);
    // The first quad of `a` still comes first, the last of `b` last.
    EXPECT_EQ(indices.front(), list.Indices().front());
    EXPECT_EQ(indices.back(), list.Indices().back());

    // Spans x 45 to 75, touching the quads at 40 to 50 and 60 to 70, so it must be drawn after
    // both groups.
    list.AddRect({45, 5, 30, 10}, {1, 0, 0, 1});        // plain, over the third and fourth quads
    list.AddSprite({70, 0, 10, 10}, a, {1, 1, 1, 1});   // over the plain one: stays after it
    list.AddSprite({200, 0, 10, 10}, b, {1, 1, 1, 1});  // apart: joins the b batch
    // The output vectors are reused, and Grouped replaces what they held.
    list.Grouped(indices, batches);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[2].sprite, nullptr);
    EXPECT_EQ(batches[3].sprite, &a);
    // The four batches are three quads of a, four of b with the distant one moved forward, the
    // plain one, and the last a, which cannot join the first batch without slipping under the
    // plain rectangle.
    EXPECT_EQ(batches[1].indexCount, 4u * 6);
    EXPECT_EQ(batches[3].indexCount, 6u);
}

// A panel laid over another hides it: the triangles that a plain rectangle of full alpha
// drawn later covers whole are not drawn; what it covers in part, shows through, or is drawn
// after it still is.
TEST(UiDrawListTest, LeavesOutWhatALaterOpaqueRectangleCoversWhole) {
    const engine::Sprite icon(2, 2, std::vector<uint8_t>(16, 255));
    const engine::Sprite panel(12, 12, std::vector<uint8_t>(12 * 12 * 4, 255), {4, 4, 4, 4});
    const engine::Rgba opaque{0.2f, 0.1f, 0.1f, 1};
    struct Case {
        const char* what;
        std::function<void(engine::UiDrawList&)> draw;
        size_t triangles;  // of the last thing drawn, the rectangle over the icon, and the icon
    };
    const Case cases[] = {
        {"icon below a plain rectangle",
         [&](auto& l) {
             l.AddSprite({10, 10, 20, 20}, icon, {1, 1, 1, 1});
             l.AddRect({0, 0, 40, 40}, opaque);
         },
         2},
        {"icon edge to edge with it",
         [&](auto& l) {
             l.AddSprite({0, 0, 40, 40}, icon, {1, 1, 1, 1});
             l.AddRect({0, 0, 40, 40}, opaque);
         },
         2},
        {"icon partly out of it",
         [&](auto& l) {
             l.AddSprite({30, 10, 20, 20}, icon, {1, 1, 1, 1});
             l.AddRect({0, 0, 40, 40}, opaque);
         },
         4},
        {"icon above it",
         [&](auto& l) {
             l.AddRect({0, 0, 40, 40}, opaque);
             l.AddSprite({10, 10, 20, 20}, icon, {1, 1, 1, 1});
         },
         4},
        {"rectangle see-through",
         [&](auto& l) {
             l.AddSprite({10, 10, 20, 20}, icon, {1, 1, 1, 1});
             l.AddRect({0, 0, 40, 40}, {0.2f, 0.1f, 0.1f, 0.99f});
         },
         4},
        {"rectangle turned",
         [&](auto& l) {
             l.AddSprite({10, 10, 20, 20}, icon, {1, 1, 1, 1});
             l.SetTransform({{20, 20}, {0.8f, 0.6f}, {-0.6f, 0.8f}});
             l.AddRect({-40, -40, 80, 80}, opaque);
         },
         4},
        {"icon below a sliced panel's plain middle",
         [&](auto& l) {
             l.AddSprite({10, 10, 20, 20}, icon, {1, 1, 1, 1});
             l.AddSprite({0, 0, 40, 40}, panel, {1, 1, 1, 1}, {engine::SpriteFill::Mode::Sliced});
         },
         8 * 2 + 2},
        {"text below it, the rectangle's own text above",
         [&](auto& l) {
             const engine::PlacedGlyph glyph{nullptr, {12, 12},     {20, 22}, {0, 0},
                                             {8, 10}, {1, 1, 1, 1}, 10};
             l.AddText({glyph, glyph});
             l.AddRect({0, 0, 40, 40}, opaque);
             l.AddText({glyph});
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UiDrawList list;
        c.draw(list);
        std::vector<uint32_t> indices;
        std::vector<engine::UiBatch> batches;
        list.Grouped(indices, batches);
        EXPECT_EQ(indices.size(), c.triangles * 3);
        uint32_t counted = 0;
        for (const engine::UiBatch& b : batches) {
            EXPECT_GT(b.indexCount, 0u);
            EXPECT_EQ(b.firstIndex, counted);
            counted += b.indexCount;
        }
        EXPECT_EQ(counted, indices.size());
    }
}

TEST(PictureTest, ReadsAnImageBackAndEncodesPngThatDecodesToItsSize) {
    engine::NullBackend backend;
    auto image = backend.CreateOffscreen(30, 20, 16);
    // The frame holds nothing but a red background, so the pixel's expected bytes are known
    // without a graphics context.
    engine::FrameList frame;
    frame.camera.background = {1, 0, 0, 1};
    backend.Draw(frame, image.get());
    for (auto format : {engine::Picture::Format::Rgb24, engine::Picture::Format::Argb32}) {
        engine::Picture picture(30, 20, format);
        picture.ReadPixels(backend, *image, 0, 0, 30, 20, 0, 0);
        // Red is the first byte in both formats, Argb32 included, despite the order in its name.
        EXPECT_EQ(picture.Pixels()[0], 255);
        EXPECT_EQ(picture.Pixels()[1], 0);
        auto png = picture.EncodeToPng();
        auto decoded = engine::Picture::DecodePng(png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Width(), 30);
        EXPECT_EQ(decoded->Height(), 20);
        EXPECT_EQ(decoded->Pixels()[0], 255);
    }
    // Bytes that are no PNG give an empty result instead of an exception.
    EXPECT_FALSE(engine::Picture::DecodePng(std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
