/*
 * Sizes root canvases to the screen, starts the layout of the rectangles below them and gathers
 * their graphics for drawing. Layout places the canvas node first, then hands its rectangle down
 * through the RectTransforms. Activation registers each canvas with the PointerRouter, nested ones
 * included; the router picks out the roots when it needs them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Canvas::Describe(TypeInfo& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("sortOrder", &Canvas::sortOrder);
}

const Canvas* RootCanvasOn(const Node& node) {
    const Canvas* canvas = node.GetComponent<Canvas>();
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

bool Canvas::IsRoot() const {
    for (const Node* p = GetNode().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// Blends the two ratios as logarithms. With a 720x1280 reference on a 1440x1280 screen the logs
// are 1 and 0: match 0 gives 2, match 1 gives 1, match 0.5 gives about 1.41, and ScaleToFit gives
// 1.
float Canvas::ScaleFactor() const {
    if (scaleMode != CanvasScaleMode::ScaleWithScreenSize &&
        scaleMode != CanvasScaleMode::ScaleToFit)
        return 1.0f;
    const Vec2 screen = Screen::Of(GetEngine()).Size();
    // A reference resolution that is not positive would divide by zero: treat it as 1.
    const auto positive = [](float v) { return v >= 1.0f ? v : 1.0f; };
    const float logWidth = std::log2(screen.x / positive(referenceResolution.x));
    const float logHeight = std::log2(screen.y / positive(referenceResolution.y));
    if (scaleMode == CanvasScaleMode::ScaleToFit) return std::exp2(std::min(logWidth, logHeight));
    const float match = Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::LocalRect() const {
    const Vec2 size = Screen::Of(GetEngine()).Size() / ScaleFactor();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

// Each setter runs only when its value differs, so repeated layouts leave a canvas already in
// place untouched.
void Canvas::PlaceOnScreen() const {
    Node& node = GetNode();
    const Vec2 screen = Screen::Of(GetEngine()).Size();
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    const float s = ScaleFactor();
    if (node.LocalScale() != Vec3{s, s, s}) node.SetLocalScale({s, s, s});
    if (node.WorldRotation() != Quat{}) node.SetWorldRotation({});
    if (node.WorldPosition() != centre) node.SetWorldPosition(centre);
}

void Canvas::Layout() {
    // A nested canvas is laid out by its own RectTransform; without one there is nothing to do.
    if (!IsRoot()) {
        if (RectTransform* own = GetNode().GetComponent<RectTransform>()) own->Layout();
        return;
    }
    PlaceOnScreen();
    const Rect rect = LocalRect();
    if (RectTransform* own = GetNode().GetComponent<RectTransform>()) own->m_rect = rect;
    for (const auto& child : GetNode().Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            // A node below a canvas cannot be a root canvas, so the InCanvas variants skip that
            // check.
            rt->PlaceInCanvas(rect);
            rt->LayoutInCanvas();
        }
}

namespace {

// A node's graphics come before those of its children, so children draw on top. An inactive node
// cuts off its whole subtree.
void Collect(const Node& node, std::vector<Graphic*>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (const auto& c : node.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsLive() && g->Rect())
            out.push_back(g);
    for (const auto& child : node.Children())
        Collect(*child, out);
}

}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    Collect(GetNode(), out);
}

void Canvas::OnCreate() {
    PointerRouter::Of(GetEngine());
}

void Canvas::OnActivate() {
    PointerRouter::Of(GetEngine()).Register(this);
}

void Canvas::OnDeactivate() {
    PointerRouter::Of(GetEngine()).Unregister(this);
}

}  // namespace engine
