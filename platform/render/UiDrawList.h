#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Rect.h"

namespace engine {

class Sprite;
class Font;

struct UiVertex {
    Vec2 position;  // screen pixels, y up
    Vec2 uv;        // sprite: 0..1 with v down; font: atlas pixels
    Rgba color;
    // Text: how much the distance field changes across one screen pixel, so the shader
    // smooths the outline over a pixel without screen-space derivatives (costly on
    // software rasterisers). 0 for everything else.
    float edge = 0;
};

// Consecutive triangles that share one texture.
struct UiBatch {
    const Sprite* sprite = nullptr;  // both null: plain colour
    const Font* font = nullptr;      // the distance-field atlas of this font
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// How much of a sprite shows (images with a fill amount) and how it stretches.
struct SpriteFill {
    enum class Mode { Simple, Sliced, Horizontal, Vertical, Radial360 };
    Mode mode = Mode::Simple;
    float amount = 1;      // 0..1 for the fill modes
    bool reverse = false;  // from the right / top; radial: counter-clockwise
};

// Maps a widget's local pixels to the screen: origin + x * xAxis + y * yAxis.
struct UiTransform {
    Vec2 origin{0, 0};
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + xAxis * p.x + yAxis * p.y; }
};

// The user interface of a frame as textured triangles, in drawing order (later on top).
class UiDrawList {
public:
    void Clear();
    void SetTransform(const UiTransform& transform) { m_transform = transform; }

    void AddRect(const Rect& rect, Rgba color);
    void AddSprite(const Rect& rect, const Sprite& sprite, Rgba color, const SpriteFill& fill = {});
    void AddText(const std::vector<PlacedGlyph>& glyphs);

    const std::vector<UiVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<UiBatch>& Batches() const { return m_batches; }
    // Screen rectangles the interface covers with opaque colour (plain rectangles, the
    // middles of sliced sprites), so the scene below them need not be shaded.
    const std::vector<Rect>& OpaqueRects() const { return m_opaque; }
    // The parts of a width x height screen that no opaque rectangle shrunk by `inset` on each
    // side covers, as rectangles in bands from the bottom up: what lies below the interface
    // and still shows.
    void Uncovered(float width, float height, float inset, std::vector<Rect>& out) const;

    // The same picture in fewer batches and triangles: a triangle that a plain rectangle of
    // full alpha drawn after it covers whole is left out (a panel laid over another hides
    // it), and a batch moves back to join an earlier one with the same texture when nothing
    // drawn in between overlaps it (widgets side by side that take turns between text and
    // plain colour draw as two batches, not one per widget). Writes the indices and their
    // batches into the buffers given.
    void Grouped(std::vector<uint32_t>& indices, std::vector<UiBatch>& batches) const;

private:
    void Use(const Sprite* sprite, const Font* font);
    void Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba color, float edge = 0);
    void Radial(const Rect& rect, Rgba color, float amount, bool reverse);
    void Sliced(const Rect& rect, const Sprite& sprite, Rgba color);
    void AddOpaque(Vec2 min, Vec2 max, Rgba color);
    std::optional<Rect> OpaqueOnScreen(Vec2 min, Vec2 max, Rgba color) const;
    void AddOverlay(Vec2 min, Vec2 max, Rgba color, uint32_t before);
    bool Hidden(uint32_t first) const;
    void Visible(std::vector<uint32_t>& indices, std::vector<UiBatch>& batches) const;

    // A plain rectangle of full alpha: it hides exactly what the indices before `before`
    // draw within it.
    struct Overlay {
        Rect rect;
        uint32_t before;
    };

    UiTransform m_transform;
    std::vector<UiVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<UiBatch> m_batches;
    std::vector<Rect> m_opaque;
    std::vector<Overlay> m_overlays;
};

}  // namespace engine
