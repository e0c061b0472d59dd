#include "platform/render/ScreenChanges.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// Grows lo..hi (empty while lo is above hi) to take in `r`.
void Join(Vec2& lo, Vec2& hi, const Rect& r) {
    lo = {std::min(lo.x, r.x), std::min(lo.y, r.y)};
    hi = {std::max(hi.x, r.x + r.width), std::max(hi.y, r.y + r.height)};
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

// A pixel no differing triangle touches is drawn by the same triangles in the same order as
// before (those before the first difference and after the last), over the same scene.
Rect ScreenChanges::Update(int width, int height, const UiDrawList* ui, bool sceneWhole,
                           const std::vector<Rect>& sceneParts) {
    Hash(ui);
    const bool whole = !m_known || width != m_width || height != m_height || sceneWhole;
    Vec2 lo{static_cast<float>(width), static_cast<float>(height)}, hi{0, 0};
    if (!whole) {
        const size_t before = m_triangles.size(), now = m_nextTriangles.size();
        size_t first = 0;
        while (first < before && first < now && m_triangles[first] == m_nextTriangles[first])
            ++first;
        size_t last = 0;  // triangles alike at the end
        while (last < before - first && last < now - first &&
               m_triangles[before - 1 - last] == m_nextTriangles[now - 1 - last])
            ++last;
        for (size_t i = first; i < before - last; ++i)
            Join(lo, hi, m_boxes[i]);
        for (size_t i = first; i < now - last; ++i)
            Join(lo, hi, m_nextBoxes[i]);
        for (const std::vector<Rect>* parts : {&std::as_const(m_sceneParts), &sceneParts})
            for (const Rect& r : *parts)
                Join(lo, hi, r);
    }
    m_known = true;
    m_width = width;
    m_height = height;
    m_triangles.swap(m_nextTriangles);
    m_boxes.swap(m_nextBoxes);
    m_sceneParts = sceneParts;
    if (whole) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Whole pixels, with one more on each side for the triangles' smoothed edges.
    lo = {std::max(std::floor(lo.x) - 1, 0.0f), std::max(std::floor(lo.y) - 1, 0.0f)};
    hi = {std::min(std::ceil(hi.x) + 1, static_cast<float>(width)),
          std::min(std::ceil(hi.y) + 1, static_cast<float>(height))};
    if (hi.x <= lo.x || hi.y <= lo.y) return {};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
