#include "platform/render/ScreenChanges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

namespace engine {
namespace {

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// What a batch's texture looks like: its sprite, or its font's atlas as it stands.
uint64_t TextureKey(const UiBatch& batch) {
    uint64_t key[3] = {0, 0, 0};
    if (batch.sprite) key[0] = batch.sprite->Id();
    if (batch.font) {
        key[1] = batch.font->Id();
        key[2] = batch.font->AtlasVersion();
    }
    return Mix(0xcbf29ce484222325ull, key, sizeof key);
}

// The pixels the box touches, with one more on each side (a triangle's smoothed edge, a
// scaled scene's blending), within the screen; empty when it lies outside.
Rect Pixels(const Rect& r, int width, int height) {
    const float x0 = std::max(std::floor(r.x) - 1, 0.0f);
    const float y0 = std::max(std::floor(r.y) - 1, 0.0f);
    const float x1 = std::min(std::ceil(r.x + r.width) + 1, static_cast<float>(width));
    const float y1 = std::min(std::ceil(r.y + r.height) + 1, static_cast<float>(height));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

float Area(const Rect& r) {
    return r.width * r.height;
}

// What joining two parts into one would draw that neither does (overlaps counted twice: a
// negative waste is drawn twice over now).
float Waste(const Rect& a, const Rect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
}

}  // namespace

void ScreenChanges::Hash(const UiDrawList* ui) {
    m_nextTriangles.clear();
    m_nextBoxes.clear();
    if (!ui) return;
    const std::vector<UiVertex>& vertices = ui->Vertices();
    const std::vector<uint32_t>& indices = ui->Indices();
    for (const UiBatch& batch : ui->Batches()) {
        const uint64_t texture = TextureKey(batch);
        for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            uint64_t hash = texture;
            Vec2 lo = vertices[indices[i]].position, hi = lo;
            for (uint32_t k = i; k < i + 3; ++k) {
                const UiVertex& v = vertices[indices[k]];
                hash = Mix(hash, &v, sizeof v);
                lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
                hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
            }
            m_nextTriangles.push_back(hash);
            m_nextBoxes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
        }
    }
}

// Triangles of the two frames matched in order, the rest marked changed: a pixel no changed
// triangle touches is drawn by the same triangles in the same order as before, over the
// same scene. A triangle that differs is looked for a little way ahead in the other frame, so
// a change here and another there leave the triangles between them matched.
void ScreenChanges::Match() {
    const std::vector<uint64_t>& before = m_triangles;
    const std::vector<uint64_t>& now = m_nextTriangles;
    size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i] == now[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t ahead = 1;
        while (ahead <= kLookAhead && !(j + ahead < now.size() && before[i] == now[j + ahead]) &&
               !(i + ahead < before.size() && before[i + ahead] == now[j]))
            ++ahead;
        const bool added =
            ahead <= kLookAhead && j + ahead < now.size() && before[i] == now[j + ahead];
        const bool removed = !added && ahead <= kLookAhead;
        if (!removed) m_changed.push_back(m_nextBoxes[j++]);
        if (!added) m_changed.push_back(m_boxes[i++]);
    }
    for (; i < before.size(); ++i)
        m_changed.push_back(m_boxes[i]);
    for (; j < now.size(); ++j)
        m_changed.push_back(m_nextBoxes[j]);
}

// Few parts to draw: the changed boxes in whole pixels, each joined to the one before when
// that wastes little (a text's glyphs, a panel's slices), then the two whose joining wastes
// least until there are kMostParts; past kMostBoxes boxes, the one around them all.
void ScreenChanges::Join(int width, int height) {
    m_parts.clear();
    for (const Rect& r : m_changed) {
        const Rect p = Pixels(r, width, height);
        if (p.width <= 0) continue;
        if (!m_parts.empty() && Waste(m_parts.back(), p) <= kSmallWaste)
            m_parts.back() = Union(m_parts.back(), p);
        else
            m_parts.push_back(p);
    }
    if (m_parts.size() > kMostBoxes) {
        Rect all = m_parts.front();
        for (const Rect& r : m_parts)
            all = Union(all, r);
        m_parts.assign(1, all);
    }
    for (;;) {
        size_t a = 0, b = 0;
        float least = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < m_parts.size(); ++i)
            for (size_t k = i + 1; k < m_parts.size(); ++k)
                if (const float w = Waste(m_parts[i], m_parts[k]); w < least) {
                    least = w;
                    a = i;
                    b = k;
                }
        if (m_parts.size() <= kMostParts && least > kSmallWaste) return;
        m_parts[a] = Union(m_parts[a], m_parts[b]);
        m_parts.erase(m_parts.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

const std::vector<Rect>& ScreenChanges::Update(int width, int height, const UiDrawList* ui,
                                               bool sceneWhole,
                                               const std::vector<Rect>& sceneParts) {
    Hash(ui);
    const bool whole = !m_known || width != m_width || height != m_height || sceneWhole;
    m_changed.clear();
    if (!whole) {
        Match();
        m_changed.insert(m_changed.end(), m_sceneParts.begin(), m_sceneParts.end());
        m_changed.insert(m_changed.end(), sceneParts.begin(), sceneParts.end());
    }
    m_known = true;
    m_width = width;
    m_height = height;
    m_triangles.swap(m_nextTriangles);
    m_boxes.swap(m_nextBoxes);
    m_sceneParts = sceneParts;
    if (whole) {
        m_parts.assign(1, {0, 0, static_cast<float>(width), static_cast<float>(height)});
        return m_parts;
    }
    Join(width, height);
    return m_parts;
}

}  // namespace engine
