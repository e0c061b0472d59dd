#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class TypeInfo;

// An anchored rectangle inside its parent's rectangle (or its canvas), with the usual
// relations: the anchors pick a sub-rectangle of the parent (fractions 0..1); sizeDelta adds
// to its size; anchoredPosition places the pivot relative to the anchors' reference point;
// offsetMin/offsetMax are the edges' distances from the anchors and describe the same
// rectangle. Units are canvas units, which the canvas scales to screen pixels.
//
// The node's local position (x, y) is kept at the pivot: code or clips may move the node
// (local or world position) and the anchored position follows; the node's local rotation
// and scale apply to the rectangle. Author anchoredPosition, not the node's position.
class RectTransform final : public Component {
public:
    static void Describe(TypeInfo& t);

    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    Vec2 SizeDelta() const { return m_sizeDelta; }
    Vec2 AnchoredPosition() const;
    Vec2 OffsetMin() const;  // lower-left edge from the lower-left anchor
    Vec2 OffsetMax() const;  // upper-right edge from the upper-right anchor

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Keeps the anchored position: the rectangle moves around the new pivot.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in its own units, relative to its pivot.
    Rect LocalRect() const;
    // Corners in screen pixels (the world space of screen canvases): lower-left, upper-left,
    // upper-right, lower-right. Rotation and scale of the node and its parents included.
    std::array<Vec2, 4> ScreenCorners() const;
    // The axis-aligned bounds of the corners, in screen pixels.
    Rect ScreenRect() const;
    // False for a rectangle of no area (zero size or zero scale).
    bool ContainsScreenPoint(Vec2 point) const;

    // Re-places this node and the rectangles below it.
    void Layout();

    // The same as of the last layout, without laying out again: for passes over many
    // rectangles right after a canvas layout (drawing, hit tests).
    std::array<Vec2, 4> PlacedCorners() const;
    bool PlacedContains(Vec2 point) const;

private:
    friend class Canvas;

    // The parent's rectangle as laid out now, placing the ancestors on the way.
    Rect PlaceAncestors() const;
    void Place(const Rect& parentRect) const;
    void LayoutChildren() const;
    // The same below a root canvas, where no rectangle can be a root canvas itself: the whole
    // canvas is laid out each frame, so the check is left out.
    void PlaceInCanvas(const Rect& parentRect) const;
    void LayoutInCanvas() const;
    void AdoptMoves() const;
    Rect ComputeRect(const Rect& parentRect) const;
    Vec2 Reference(const Rect& parentRect) const;
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    mutable Vec2 m_anchoredPosition{0, 0};
    Vec2 m_sizeDelta{100, 100};
    Vec2 m_pivot{0.5f, 0.5f};

    // What the last placement wrote to the node, to notice moves made by others.
    mutable bool m_placed = false;
    mutable Vec2 m_written;
    mutable Vec2 m_reference;
    mutable Rect m_rect;
};

}  // namespace engine
