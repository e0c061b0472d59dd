#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace engine {

class Engine;
class Graphic;
class TypeInfo;

enum class CanvasScaleMode : int32_t {
    ConstantPixelSize = 0,    // one canvas unit is one pixel
    ScaleWithScreenSize = 1,  // the reference resolution is scaled to the screen
    // The reference resolution is scaled to fit inside the screen (the smaller of the width
    // and height ratios): nothing laid out for it leaves a wider or a narrower screen.
    ScaleToFit = 2,
};

// A screen-space canvas: its node is placed over the whole screen (centre of the screen,
// scaled by the scale factor), so the world space of the nodes below it is screen pixels.
// Canvases draw in sort order, then in tree order; inside a canvas later nodes are on top.
// A canvas below another canvas is an ordinary rectangle of its root canvas.
// Put root canvases at the top of the tree or below unmoved, unscaled nodes.
class Canvas final : public Component {
public:
    static void Describe(TypeInfo& t);

    Vec2 referenceResolution{720, 1280};
    // With ScaleWithScreenSize: 0 matches the width, 1 the height, between blends (log scale).
    // Unused by the other modes.
    float matchWidthOrHeight = 0.0f;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    int32_t sortOrder = 0;

    // No canvas above it.
    bool IsRoot() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's rectangle in canvas units, centred on its node.
    Rect LocalRect() const;
    // Places the canvas over the screen and lays out every rectangle below it.
    void Layout();
    // The live graphics below this canvas in drawing order (later ones on top).
    void CollectGraphics(std::vector<Graphic*>& out) const;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class RectTransform;
    void PlaceOnScreen() const;
};

// The canvas that lays out this node: the node's own canvas if it is a root, else nullptr.
const Canvas* RootCanvasOn(const Node& node);

}  // namespace engine
