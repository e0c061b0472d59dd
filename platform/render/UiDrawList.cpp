/*
 * Collects a frame's interface as one list of triangles, cut into batches by texture, and can then
 * give that list in a cheaper form. An added shape first opens or continues a batch, then appends
 * indices that count towards the last batch. Corners go through the current transform as they are
 * added, so changing it later leaves earlier shapes where they are. Rectangles known to be opaque
 * are noted alongside: one list tells what of the scene still shows, the other which earlier
 * triangles can be dropped. Grouping first drops those, then merges batches; it writes to the
 * caller's buffers and leaves the stored list as it was.
 */
#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

namespace engine {

// The transform goes back to identity too, so a caller has to set its own again after clearing.
void UiDrawList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    m_opaque.clear();
    m_overlays.clear();
    m_transform = {};
}

// Only where the transform keeps rectangles upright: a turned one covers no rectangle whole.
std::optional<Rect> UiDrawList::OpaqueOnScreen(Vec2 min, Vec2 max, Rgba color) const {
    const UiTransform& t = m_transform;
    // A mirrored axis is refused as well, since min and max would swap places. With origin (10,
    // 20) and both axes scaled by 2, the box (0, 0)..(50, 10) becomes the rectangle at (10, 20),
    // 100 wide and 20 high.
    if (color.a < 1 || t.xAxis.y != 0 || t.yAxis.x != 0 || t.xAxis.x <= 0 || t.yAxis.y <= 0)
        return std::nullopt;
    Vec2 lo = t.Apply(min), hi = t.Apply(max);
    if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiDrawList::AddOpaque(Vec2 min, Vec2 max, Rgba color) {
    if (auto rect = OpaqueOnScreen(min, max, color)) m_opaque.push_back(*rect);
}

// `before` must be the index count just before the rectangle's own triangles are appended. Taken
// in drawing order it never falls along m_overlays, which Hidden relies on to stop early.
void UiDrawList::AddOverlay(Vec2 min, Vec2 max, Rgba color, uint32_t before) {
    if (auto rect = OpaqueOnScreen(min, max, color)) m_overlays.push_back({*rect, before});
}

// The triangle from index `first` on lies whole within an overlay drawn after it. Every pixel
// it would touch, the overlay's full alpha then overwrites.
bool UiDrawList::Hidden(uint32_t first) const {
    // Goes from the newest overlay back and stops at the first that was not drawn later than the
    // triangle. An overlay with `before` 12 can hide the triangles starting at 0 to 9, but not its
    // own at 12. Three corners inside are enough because a rectangle is convex. A triangle that
    // only two overlays together cover is kept.
    for (auto overlay = m_overlays.rbegin();
         overlay != m_overlays.rend() && overlay->before > first; ++overlay)
        if (overlay->rect.Contains(m_vertices[m_indices[first]].position) &&
            overlay->rect.Contains(m_vertices[m_indices[first + 1]].position) &&
            overlay->rect.Contains(m_vertices[m_indices[first + 2]].position))
            return true;
    return false;
}

// The batches less their hidden triangles.
void UiDrawList::Visible(std::vector<uint32_t>& indices, std::vector<UiBatch>& batches) const {
    indices.clear();
    batches.clear();
    for (UiBatch batch : m_batches) {
        const uint32_t end = batch.firstIndex + batch.indexCount;
        const auto first = static_cast<uint32_t>(indices.size());
        for (uint32_t i = batch.firstIndex; i + 2 < end; i += 3)
            if (!Hidden(i))
                indices.insert(indices.end(), m_indices.begin() + i, m_indices.begin() + i + 3);
        // The batch is a copy, so its range can be moved to the new index list. If 6 of the 12
        // indices of the first batch go, the second starts at 6 instead of 12.
        batch.firstIndex = first;
        batch.indexCount = static_cast<uint32_t>(indices.size()) - first;
        if (batch.indexCount > 0) batches.push_back(batch);
    }
}

void UiDrawList::Uncovered(float width, float height, float inset, std::vector<Rect>& out) const {
    struct Cover {
        float x0, y0, x1, y1;
    };
    out.clear();
    std::vector<Cover> covers;
    std::vector<float> ys{0, height};
    for (const Rect& r : m_opaque) {
        Cover c{std::max(r.x + inset, 0.0f), std::max(r.y + inset, 0.0f),
                std::min(r.x + r.width - inset, width), std::min(r.y + r.height - inset, height)};
        // Shrunk to nothing by the inset, or off the screen.
        if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
        covers.push_back(c);
        ys.insert(ys.end(), {c.y0, c.y1});
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // The sweep needs the covers by left edge: a gap before one is final only if no later cover
    // starts further left.
    std::sort(covers.begin(), covers.end(),
              [](const Cover& a, const Cover& b) { return a.x0 < b.x0; });
    for (size_t band = 0; band + 1 < ys.size(); ++band) {
        const float lo = ys[band], hi = ys[band + 1];
        float x = 0;  // what lies left of it is accounted for
        for (const Cover& c : covers) {
            if (c.y0 > lo || c.y1 < hi) continue;  // not across the whole band
            if (c.x0 > x) out.push_back({x, lo, c.x0 - x, hi - lo});
            // The larger of the two, as a cover may end inside an earlier, wider one.
            x = std::max(x, c.x1);
        }
        if (x < width) out.push_back({x, lo, width - x, hi - lo});
    }
}

// Must come before any triangles are appended, since those count towards the last batch. Only that
// last batch is compared, which keeps the drawing order. A batch may stay empty, as for a fill of
// 0; Visible drops it.
void UiDrawList::Use(const Sprite* sprite, const Font* font) {
    if (!m_batches.empty() && m_batches.back().sprite == sprite && m_batches.back().font == font)
        return;
    m_batches.push_back({sprite, font, static_cast<uint32_t>(m_indices.size()), 0});
}

void UiDrawList::Quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba color, float edge) {
    uint32_t base = static_cast<uint32_t>(m_vertices.size());
    // uv v runs down the picture, y runs up the screen.
    m_vertices.push_back({m_transform.Apply(min), {uvMin.x, uvMax.y}, color, edge});
    m_vertices.push_back({m_transform.Apply({max.x, min.y}), {uvMax.x, uvMax.y}, color, edge});
    m_vertices.push_back({m_transform.Apply(max), {uvMax.x, uvMin.y}, color, edge});
    m_vertices.push_back({m_transform.Apply({min.x, max.y}), {uvMin.x, uvMin.y}, color, edge});
    m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    m_batches.back().indexCount += 6;
}

void UiDrawList::AddRect(const Rect& rect, Rgba color) {
    Use(nullptr, nullptr);
    // Read before Quad appends, so that the rectangle does not hide itself.
    const auto before = static_cast<uint32_t>(m_indices.size());
    Quad({rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {0, 0}, {1, 1}, color);
    if (auto onScreen = OpaqueOnScreen(rect.Min(), rect.Max(), color)) {
        m_opaque.push_back(*onScreen);
        m_overlays.push_back({*onScreen, before});
    }
}

void UiDrawList::AddSprite(const Rect& rect, const Sprite& sprite, Rgba color,
                           const SpriteFill& fill) {
    Use(&sprite, nullptr);
    float amount = Clamp01(fill.amount);
    Vec2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    switch (fill.mode) {
        case SpriteFill::Mode::Simple:
            break;
        case SpriteFill::Mode::Sliced:
            Sliced(rect, sprite, color);
            return;
        case SpriteFill::Mode::Radial360:
            Radial(rect, color, amount, fill.reverse);
            return;
        case SpriteFill::Mode::Horizontal:
            if (fill.reverse) {
                // The picture is cropped with the rectangle, not squeezed into it: at 0.25
                // reversed, the right quarter of the rectangle shows u from 0.75 to 1.
                min.x = max.x - rect.width * amount;
                uvMin.x = 1 - amount;
            } else {
                max.x = min.x + rect.width * amount;
                uvMax.x = amount;
            }
            break;
        case SpriteFill::Mode::Vertical:
            // v runs down the picture: the bottom of the sprite is v 1.
            if (fill.reverse) {
                min.y = max.y - rect.height * amount;
                uvMax.y = amount;
            } else {
                max.y = min.y + rect.height * amount;
                uvMin.y = 1 - amount;
            }
            break;
    }
    if (amount <= 0 && fill.mode != SpriteFill::Mode::Simple) return;
    Quad(min, max, uvMin, uvMax, color);
}

// Nine pieces: the corners keep their size, edges stretch one way, the middle both. A middle
// of one colour is drawn last, as a plain rectangle: no texture to read for most of a panel.
void UiDrawList::Sliced(const Rect& rect, const Sprite& sprite, Rgba color) {
    Vec4 b = sprite.Border();  // left, bottom, right, top in sprite pixels
    float w = static_cast<float>(sprite.Width()), h = static_cast<float>(sprite.Height());
    // Where the borders do not fit, all four shrink by one factor so that opposite corners meet
    // instead of crossing. Borders of 20 and 20 in a width of 30 give 0.75: corners 15 wide and no
    // middle column. The small minimum avoids dividing by zero for a sprite without borders.
    float shrink = std::min(
        {1.0f, rect.width / std::max(b.x + b.z, 1e-3f), rect.height / std::max(b.y + b.w, 1e-3f)});
    const float xs[4] = {rect.x, rect.x + b.x * shrink, rect.x + rect.width - b.z * shrink,
                         rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y * shrink, rect.y + rect.height - b.w * shrink,
                         rect.y + rect.height};
    const float us[4] = {0, b.x / w, 1 - b.z / w, 1};
    const float vs[4] = {1, 1 - b.y / h, b.w / h, 0};  // v down, y up
    const std::optional<Rgba> middle = sprite.MiddleColor();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || (i == 1 && j == 1 && middle)) continue;
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                 color);
        }
    // Where no piece is drawn smaller than the sprite's texels (a smaller mipmap would blend
    // in transparent ones): the bands across and down the middle.
    const bool unshrunk = shrink * m_transform.xAxis.x >= 1 && shrink * m_transform.yAxis.y >= 1 &&
                          (xs[2] - xs[1]) * m_transform.xAxis.x >= w - b.x - b.z &&
                          (ys[2] - ys[1]) * m_transform.yAxis.y >= h - b.y - b.w;
    // The two bands may overlap in the middle, which Uncovered copes with. They do not become
    // overlays, so the triangles below them stay in the list.
    if (unshrunk && sprite.OpaqueAcross()) AddOpaque({xs[0], ys[1]}, {xs[3], ys[2]}, color);
    if (unshrunk && sprite.OpaqueDown()) AddOpaque({xs[1], ys[0]}, {xs[2], ys[3]}, color);
    if (!middle || xs[2] <= xs[1] || ys[2] <= ys[1]) return;
    Use(nullptr, nullptr);
    const Rgba plain{color.r * middle->r, color.g * middle->g, color.b * middle->b,
                     color.a * middle->a};
    // The index count is read here, after the border pieces and before the middle's own quad.
    AddOverlay({xs[1], ys[1]}, {xs[2], ys[2]}, plain, static_cast<uint32_t>(m_indices.size()));
    Quad({xs[1], ys[1]}, {xs[2], ys[2]}, {0, 0}, {1, 1}, plain);
}

// A pie from 12 o'clock, clockwise (counter-clockwise when reversed).
void UiDrawList::Radial(const Rect& rect, Rgba color, float amount, bool reverse) {
    if (amount <= 0) return;
    constexpr int kSteps = 48;
    auto local = [&](float angle) {
        // A point of the rectangle's edge in the direction of angle (0 = up).
        Vec2 d{std::sin(angle) * (reverse ? -1.0f : 1.0f), std::cos(angle)};
        // The nearer of the hits on the vertical and horizontal sides; 1e9 stands for a direction
        // parallel to a pair of sides. At 45 degrees d is about (0.707, 0.707) and t 0.707, which
        // gives the corner (1, 1).
        float t = std::min(std::abs(d.x) > 1e-6f ? 0.5f / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-6f ? 0.5f / std::abs(d.y) : 1e9f);
        return Vec2{0.5f + d.x * t, 0.5f + d.y * t};  // 0..1 across the rectangle, y up
    };
    auto vertex = [&](Vec2 f) {
        Vec2 p{rect.x + f.x * rect.width, rect.y + f.y * rect.height};
        m_vertices.push_back({m_transform.Apply(p), {f.x, 1 - f.y}, color, 0});
        return static_cast<uint32_t>(m_vertices.size() - 1);
    };
    uint32_t c = vertex({0.5f, 0.5f});
    // Slices in proportion to the fill, at least one: 0.25 takes 12 of 7.5 degrees each, 0.3
    // rounds 14.4 up to 15.
    int steps = std::max(1, static_cast<int>(std::ceil(kSteps * amount)));
    uint32_t previous = vertex(local(0));
    for (int i = 1; i <= steps; ++i) {
        uint32_t next = vertex(local(2 * kPi * amount * i / steps));
        m_indices.insert(m_indices.end(), {c, previous, next});
        m_batches.back().indexCount += 3;
        previous = next;
    }
}

namespace {

struct Bounds {
    Vec2 lo, hi;
    // Touching counts: a shared edge keeps its order.
    bool Overlaps(const Bounds& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y;
    }
};

Bounds BoundsOf(const UiBatch& batch, const std::vector<UiVertex>& vertices,
                const std::vector<uint32_t>& indices) {
    // Starts inside out, so the first point sets both corners.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
        Vec2 p = vertices[indices[i]].position;
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

bool SameTexture(const UiBatch& a, const UiBatch& b) {
    return a.sprite == b.sprite && a.font == b.font;
}

// How far back a batch looks for one to join: bounds the work on long lists.
constexpr size_t kGroupSearch = 32;

}  // namespace

void UiDrawList::Grouped(std::vector<uint32_t>& indices, std::vector<UiBatch>& batches) const {
    std::vector<uint32_t> shown;
    std::vector<UiBatch> shownBatches;
    // The shown indices still point into m_vertices, which is not compacted: the result is drawn
    // with the full vertex list.
    Visible(shown, shownBatches);
    std::vector<Bounds> bounds;
    bounds.reserve(shownBatches.size());
    for (const UiBatch& batch : shownBatches)
        bounds.push_back(BoundsOf(batch, m_vertices, shown));
    std::vector<std::vector<size_t>> groups;  // batches of shownBatches, in drawing order
    for (size_t i = 0; i < shownBatches.size(); ++i) {
        std::vector<size_t>* join = nullptr;
        // Looks from the newest group back. With text, plain, text, plain side by side, the third
        // batch passes the second and joins the first, and the fourth joins the second. Texture is
        // tested before overlap because joining appends at the group's end, so the batch still
        // draws above that group's members.
        for (size_t back = 0; back < std::min(groups.size(), kGroupSearch) && !join; ++back) {
            std::vector<size_t>& group = groups[groups.size() - 1 - back];
            if (SameTexture(shownBatches[group.front()], shownBatches[i])) {
                join = &group;
                break;
            }
            // Tested member by member: a box around the whole group would also block batches lying
            // in the gaps between its members.
            auto overlaps = [&](size_t member) { return bounds[member].Overlaps(bounds[i]); };
            if (std::any_of(group.begin(), group.end(), overlaps)) break;  // must stay above
        }
        if (join)
            join->push_back(i);
        else
            groups.push_back({i});
    }
    indices.clear();
    batches.clear();
    for (const std::vector<size_t>& group : groups) {
        UiBatch out = shownBatches[group.front()];
        out.firstIndex = static_cast<uint32_t>(indices.size());
        for (size_t member : group) {
            const UiBatch& b = shownBatches[member];
            indices.insert(indices.end(), shown.begin() + b.firstIndex,
                           shown.begin() + b.firstIndex + b.indexCount);
        }
        out.indexCount = static_cast<uint32_t>(indices.size()) - out.firstIndex;
        batches.push_back(out);
    }
}

void UiDrawList::AddText(const std::vector<PlacedGlyph>& glyphs) {
    for (const PlacedGlyph& g : glyphs) {
        Use(nullptr, g.font);
        // Screen pixels per atlas pixel, through the widget's transform.
        float atlas = std::max(g.uvMax.x - g.uvMin.x, 1e-6f);
        // The length of the glyph's transformed bottom edge, so scale counts and rotation does not
        // distort it. A glyph 20 atlas pixels wide shown 40 screen pixels wide gets half of
        // kDistancePerPixel as its edge.
        float screen = Length(m_transform.Apply({g.max.x, g.min.y}) - m_transform.Apply(g.min));
        float edge = Font::kDistancePerPixel * atlas / std::max(screen, 1e-6f);
        Quad(g.min, g.max, g.uvMin, g.uvMax, g.color, edge);
    }
}

}  // namespace engine
