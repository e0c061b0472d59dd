/*
 * Computes rectangles from anchors, pivot and size, and writes the resulting positions to the
 * nodes. Placement needs the parent's rectangle, so queries and setters first run PlaceAncestors
 * from the root canvas down, then place this node. Each placement remembers the position it wrote;
 * AdoptMoves compares it with the node's current one to turn direct moves into anchored positions.
 * The Placed methods use the last placement as it stands, while their Screen counterparts refresh
 * it first.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace engine {

namespace {

Vec2 Xy(Vec3 v) {
    return {v.x, v.y};
}

// Below this area (in squared pixels) a rectangle counts as degenerate and catches nothing.
constexpr float kMinArea = 1e-6f;

}  // namespace

void RectTransform::Describe(TypeInfo& t) {
    t.Field("anchorMin", &RectTransform::m_anchorMin);
    t.Field("anchorMax", &RectTransform::m_anchorMax);
    t.Field("anchoredPosition", &RectTransform::m_anchoredPosition);
    t.Field("sizeDelta", &RectTransform::m_sizeDelta);
    t.Field("pivot", &RectTransform::m_pivot);
}

// With reference (100, 50) and written position (110, 50), a node moved to (130, 50) gets anchored
// position (30, 0). Before the first placement nothing was written, so the authored value stands.
void RectTransform::AdoptMoves() const {
    if (!m_placed) return;
    const Vec2 now = Xy(GetNode().LocalPosition());
    if (now == m_written) return;
    m_anchoredPosition = now - m_reference;
    m_written = now;
}

// In a parent (-360, -640, 720, 1280), anchors (0, 1) to (1, 1) with pivot (0.5, 0.5) give the
// anchor point (0.5, 1), hence (0, 640), the middle of the top edge.
Vec2 RectTransform::Reference(const Rect& parentRect) const {
    const Vec2 anchorAtPivot = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    return parentRect.Min() + parentRect.Size() * anchorAtPivot;
}

// The result is relative to the pivot, which is the node's origin. With that same parent, anchors
// and pivot, a size delta of (-40, 100) gives size (680, 100) and the rectangle (-340, -50, 680,
// 100).
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const Vec2 size = parentRect.Size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// On a root canvas the screen decides the rectangle, and the anchors are not used.
void RectTransform::Place(const Rect& parentRect) const {
    if (const Canvas* canvas = RootCanvasOn(GetNode())) {
        canvas->PlaceOnScreen();
        m_rect = canvas->LocalRect();
        return;
    }
    PlaceInCanvas(parentRect);
}

void RectTransform::PlaceInCanvas(const Rect& parentRect) const {
    m_rect = ComputeRect(parentRect);
    // Must run before m_reference is replaced: a direct move is measured from the reference of the
    // previous placement.
    AdoptMoves();
    const Vec2 reference = Reference(parentRect);
    const Vec2 target = reference + m_anchoredPosition;
    const Vec3 local = GetNode().LocalPosition();
    // The first placement always writes; later ones only on a difference. The node's own z is
    // kept.
    if (!m_placed || Xy(local) != target) GetNode().SetLocalPosition({target.x, target.y, local.z});
    m_reference = reference;
    m_written = target;
    m_placed = true;
}

// A child without a RectTransform ends the descent on its branch.
void RectTransform::LayoutChildren() const {
    for (const auto& child : GetNode().Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            rt->Place(m_rect);
            rt->LayoutChildren();
        }
}

void RectTransform::LayoutInCanvas() const {
    for (const auto& child : GetNode().Children())
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            rt->PlaceInCanvas(m_rect);
            rt->LayoutInCanvas();
        }
}

Rect RectTransform::PlaceAncestors() const {
    // The rectangles from this node's parent up to the root canvas, placed top-down. Without
    // a canvas above, the top rectangle lies in an empty parent rectangle.
    std::vector<const RectTransform*> chain;
    Rect parentRect;
    for (const Node* p = GetNode().Parent(); p; p = p->Parent()) {
        if (const Canvas* canvas = RootCanvasOn(*p)) {
            canvas->PlaceOnScreen();
            parentRect = canvas->LocalRect();
            break;
        }
        const RectTransform* rt = p->GetComponent<RectTransform>();
        // A plain node breaks the chain, and parentRect stays empty, so anchors add no size to the
        // top rectangle.
        if (!rt) break;
        chain.push_back(rt);
    }
    // Runs from the top down because each rectangle depends on its parent's new one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Place(parentRect);
        parentRect = (*it)->m_rect;
    }
    return parentRect;
}

Vec2 RectTransform::AnchoredPosition() const {
    AdoptMoves();
    return m_anchoredPosition;
}

// With anchored position (10, 0), size delta (100, 50) and a centred pivot, OffsetMin is (-40,
// -25) and OffsetMax is (60, 25).
Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - m_sizeDelta * m_pivot;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + m_sizeDelta * (Vec2{1, 1} - m_pivot);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    AdoptMoves();
    m_anchorMin = v;
    Layout();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    AdoptMoves();
    m_anchorMax = v;
    Layout();
}

void RectTransform::SetPivot(Vec2 v) {
    AdoptMoves();
    m_pivot = v;
    Layout();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    AdoptMoves();
    m_sizeDelta = v;
    Layout();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Settles a direct move first; otherwise PlaceInCanvas would adopt it later and overwrite v.
    AdoptMoves();
    m_anchoredPosition = v;
    // The size is unchanged and children are placed relative to this node, so they need no new
    // layout.
    Place(PlaceAncestors());
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vec2{1, 1} - m_pivot);
    Layout();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    Layout();
}

void RectTransform::Layout() {
    Place(PlaceAncestors());
    LayoutChildren();
}

Rect RectTransform::LocalRect() const {
    Place(PlaceAncestors());
    return m_rect;
}

std::array<Vec2, 4> RectTransform::PlacedCorners() const {
    const Mat4& world = GetNode().WorldMatrix();
    const Rect& r = m_rect;
    // Lower left, upper left, upper right, lower right: PlacedContains takes its edges from
    // corners 3 and 1.
    const Vec2 local[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
    std::array<Vec2, 4> corners;
    for (size_t i = 0; i < 4; ++i)
        corners[i] = Xy(world.TransformPoint({local[i].x, local[i].y, 0}));
    return corners;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    Place(PlaceAncestors());
    return PlacedCorners();
}

// The box around the four corners, so it is larger than the rectangle itself when that is tilted.
Rect RectTransform::ScreenRect() const {
    const std::array<Vec2, 4> c = ScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::PlacedContains(Vec2 point) const {
    // The corners span a parallelogram: solve point = c0 + u * e1 + v * e2.
    const std::array<Vec2, 4> c = PlacedCorners();
    const Vec2 e1 = c[3] - c[0];
    const Vec2 e2 = c[1] - c[0];
    const Vec2 d = point - c[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    // Written as a negation so that a NaN determinant is rejected too.
    if (!(std::fabs(det) > kMinArea)) return false;
    // For c0 (0, 0), e1 (100, 0), e2 (0, 50) and point (25, 10), det is 5000, u is 0.25 and v is
    // 0.2: inside.
    const float u = (d.x * e2.y - d.y * e2.x) / det;
    const float v = (e1.x * d.y - e1.y * d.x) / det;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
    Place(PlaceAncestors());
    return PlacedContains(point);
}

}  // namespace engine
