/*
 * Walks the live root canvases once per frame and turns their images and labels into entries of a
 * draw list. Paint lays out each canvas, collects its graphics and hands them one by one to
 * PaintGraphic, which sets the rectangle's frame before the image or text code adds to the list.
 * Sprites, fonts and label layouts are kept between frames; the paint counter marks which layouts
 * are still in use.
 */
#include "platform/render/CanvasPainter.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/Sprite.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

SpriteFill FillOf(const Image& image, const Sprite* sprite) {
    SpriteFill fill;
    fill.amount = image.FillAmount();
    switch (image.fillMethod) {
        case FillMethod::None:
            // Slicing applies only to an unfilled image whose sprite has a border; any other
            // unfilled image keeps the default mode.
            if (sprite && sprite->Border() != Vec4{}) fill.mode = SpriteFill::Mode::Sliced;
            break;
        case FillMethod::Horizontal:
            fill.mode = SpriteFill::Mode::Horizontal;
            break;
        case FillMethod::Vertical:
            fill.mode = SpriteFill::Mode::Vertical;
            break;
        case FillMethod::Radial:
            fill.mode = SpriteFill::Mode::Radial360;
            break;
    }
    return fill;
}

TextBox BoxOf(TextAlignment alignment, float width, float height) {
    int value = static_cast<int>(alignment);
    // Values number a 3x3 grid row by row, and one outside it falls back to the middle cell, 4.
    // For example, 5 gives column 2 (End) and row 1 (Center).
    if (value < 0 || value > 8) value = 4;
    static const TextAlign kColumns[] = {TextAlign::Start, TextAlign::Center, TextAlign::End};
    static const TextAlign kRows[] = {TextAlign::End, TextAlign::Center, TextAlign::Start};
    TextBox box;
    box.rect = {0, 0, width, height};
    box.horizontal = kColumns[value % 3];
    box.vertical = kRows[value / 3];
    return box;
}

bool CanvasBefore(const Canvas* a, const Canvas* b) {
    return a->sortOrder < b->sortOrder;
}

}  // namespace

CanvasPainter::CanvasPainter(Engine& engine) : m_engine(engine) {}

void CanvasPainter::Paint(UiDrawList& list) {
    ++m_paint;
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : m_canvases.Of(m_engine))
        if (canvas->IsRoot()) canvases.push_back(canvas);
    // A stable sort keeps canvases of equal sortOrder in the order the live list gave them, so
    // they don't swap from frame to frame.
    std::stable_sort(canvases.begin(), canvases.end(), CanvasBefore);
    for (Canvas* canvas : canvases) {
        canvas->Layout();
        m_graphics.clear();
        canvas->CollectGraphics(m_graphics);
        for (const Graphic* graphic : m_graphics)
            PaintGraphic(*graphic, list);
    }
    // Whatever is added to the list after this must not inherit the last graphic's frame.
    list.SetTransform({});
    // Drops layouts of labels not drawn in this paint, including destroyed ones, whose pointers
    // serve only as keys here. A label that was hidden or empty for one paint is laid out anew
    // when it returns.
    std::erase_if(m_layouts, [this](const auto& entry) { return entry.second.paint != m_paint; });
}

// Draws in the rectangle's own frame: x along its bottom edge, y along its left edge, in
// screen pixels, so rotated and scaled rectangles come out right.
void CanvasPainter::PaintGraphic(const Graphic& graphic, UiDrawList& list) {
    const RectTransform* rect = graphic.Rect();
    std::array<Vec2, 4> corners = rect->PlacedCorners();  // ll, ul, ur, lr
    Vec2 across = corners[3] - corners[0], up = corners[1] - corners[0];
    float width = Length(across), height = Length(up);
    // A collapsed rectangle has nothing to show, and its size is a divisor in the next line.
    if (width <= 0 || height <= 0) return;
    list.SetTransform({corners[0], across / width, up / height});
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        PaintImage(*image, list, width, height);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        // Screen pixels per local unit: a label 150 units wide that covers 300 pixels gets scale
        // 2.
        float units = rect->LocalRect().width;
        PaintText(*text, list, width, height, units > 0 ? width / units : 1);
    }
}

void CanvasPainter::PaintImage(const Image& image, UiDrawList& list, float width, float height) {
    // The result is null for an empty name and for a sprite that failed to load; the image is then
    // still drawn in its plain color.
    const Sprite* sprite = image.sprite.empty() ? nullptr : FindSprite(image.sprite);
    Rect area{0, 0, width, height};
    if (sprite)
        list.AddSprite(area, *sprite, image.color, FillOf(image, sprite));
    else if (image.fillMethod == FillMethod::None)
        list.AddRect(area, image.color);
    else
        list.AddSprite(area, Sprite::White(), image.color, FillOf(image, nullptr));
}

void CanvasPainter::PaintText(const Text& text, UiDrawList& list, float width, float height,
                              float scale) {
    if (text.text.empty()) return;
    if (!m_fontsLoaded) {
        // Set before loading, so a missing font is not looked up again on every paint.
        m_fontsLoaded = true;
        m_faces = {LoadFont("Fonts/Regular", "labels stay empty"),
                   LoadFont("Fonts/Bold", "bold labels use the regular face")};
    }
    if (!m_faces.regular) return;
    LaidOut& laid = m_layouts[&text];
    laid.paint = m_paint;
    LayoutKey key = KeyOf(text, width, height, scale);
    // A new entry has no glyphs yet, which forces its first layout whatever its key holds.
    if (laid.glyphs.empty() || !(laid.key == key)) {
        // Text is fitted in local units and then enlarged to pixels. At scale 2 a 300x100 pixel
        // box is fitted as 150x50, and a run of size 20 becomes 40.
        std::vector<TextRun> runs = LabelRuns(text, m_faces, Vec2{width, height} / scale);
        for (TextRun& run : runs)
            run.size *= scale;
        laid.glyphs = LayoutText(runs, m_faces, BoxOf(text.alignment, width, height));
        // Taken after the layout: the glyphs it needed are in the atlases now.
        laid.key = KeyOf(text, width, height, scale);
    }
    list.AddText(laid.glyphs);
}

CanvasPainter::LayoutKey CanvasPainter::KeyOf(const Text& text, float width, float height,
                                              float scale) const {
    // A glyph added for one label changes the version for all, so labels drawn before it are laid
    // out again on the next paint; this settles once no new glyphs appear. A missing face counts
    // as version 0.
    auto atlas = [](const Font* font) { return font ? font->AtlasVersion() : 0; };
    return {text.text,
            text.color,
            text.fontSize,
            text.minFontSize,
            width,
            height,
            scale,
            text.bold,
            static_cast<int>(text.alignment),
            atlas(m_faces.regular),
            atlas(m_faces.bold)};
}

const Sprite* CanvasPainter::FindSprite(const std::string& name) {
    auto found = m_sprites.find(name);
    if (found != m_sprites.end()) return found->second;
    const Sprite* sprite = nullptr;
    Assets& assets = m_engine.GetAssets();
    if (!assets.Exists(name)) {
        Report("no sprite resource '" + name + "'");
    } else {
        try {
            sprite = assets.Load<Sprite>(name);
        } catch (const LoadError& e) {
            Report(e.what());
        }
    }
    // Failures are stored as well, so a bad name costs one lookup and not one per frame.
    m_sprites.emplace(name, sprite);
    return sprite;
}

const Font* CanvasPainter::LoadFont(const char* resource, const char* without) {
    Assets& assets = m_engine.GetAssets();
    if (!assets.Exists(resource)) {
        Report(std::string("no font resource '") + resource + "': " + without);
        return nullptr;
    }
    try {
        return assets.Load<Font>(resource);
    } catch (const LoadError& e) {
        Report(e.what());
        return nullptr;
    }
}

// Authored-data mistakes found while drawing are reported once each, on the error stream.
void CanvasPainter::Report(const std::string& message) {
    if (m_reported.insert(message).second) std::fprintf(stderr, "render: %s\n", message.c_str());
}

}  // namespace engine
