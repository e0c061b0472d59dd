#include "platform/render/Sprite.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/assets/LoadContext.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextSpriteId{1};

// A shape as painted: the coverage of a pixel centre (in the sprite's own units), 0..1, and
// the box beyond which it is 0, so that painting a small shape visits only its own pixels.
struct Coverage {
    std::function<float(float x, float y)> at;
    Vec2 lo, hi;
};

// A pixel of a sprite drawn `scale` times its size covers 1 / scale of its units: the edge
// is smoothed over one pixel whatever the scale.
float EdgeCoverage(float signedDistance, float scale) {
    // On the outline the result is 0.5; it runs from 1 half a pixel inside to 0 half a pixel
    // outside. At scale 2, a point 0.125 units outside is 0.25 pixels out and gets 0.25.
    return std::clamp(0.5f - signedDistance * scale, 0.0f, 1.0f);
}

// The edge's smoothing reaches half a pixel beyond the shape; a whole pixel is kept.
float SmoothingReach(float scale) {
    return 1 / scale;
}

Coverage RoundedRect(float x, float y, float w, float h, float radius, float scale) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float reach = SmoothingReach(scale);
    return {[=](float px, float py) {
                float cx = x + w / 2, cy = y + h / 2;
                float qx = std::abs(px - cx) - (w / 2 - radius),
                      qy = std::abs(py - cy) - (h / 2 - radius);
                // Off the corners one of the two is 0 and the distance is the other.
                float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                float outside = ox == 0 || oy == 0 ? ox + oy : std::hypot(ox, oy);
                float inside = std::min(std::max(qx, qy), 0.0f);
                return EdgeCoverage(outside + inside - radius, scale);
            },
            {x - reach, y - reach},
            {x + w + reach, y + h + reach}};
}

// The squared distances from a centre below and above which a round edge running from
// `near` to `far` no longer changes a pixel: EdgeCoverage is clamped half a pixel off the
// edge, and a hundredth of a pixel more (far more than the rounding of the distance) makes
// the square root unneeded there. -1: no such distance.
struct RoundBand {
    float in2 = -1, out2 = -1;
};

RoundBand BandAround(float near, float far, float scale) {
    const float margin = 0.5f / scale + 0.01f / scale;
    const float in = near - margin, out = far + margin;
    return {in > 0 ? in * in : -1, out > 0 ? out * out : -1};
}

Coverage Circle(float cx, float cy, float r, float scale) {
    const float extent = std::max(r, 0.0f) + SmoothingReach(scale);
    const RoundBand band = BandAround(r, r, scale);
    return {[=](float px, float py) {
                const float dx = px - cx, dy = py - cy, d2 = dx * dx + dy * dy;
                if (d2 < band.in2) return 1.0f;
                if (d2 > band.out2) return 0.0f;
                return EdgeCoverage(std::hypot(dx, dy) - r, scale);
            },
            {cx - extent, cy - extent},
            {cx + extent, cy + extent}};
}

Coverage Ring(float cx, float cy, float r, float width, float scale) {
    const float extent = std::abs(r) + std::max(width / 2, 0.0f) + SmoothingReach(scale);
    // Inside the hole and outside the band nothing is covered.
    const RoundBand band = BandAround(r - width / 2, r + width / 2, scale);
    const bool round = r >= 0 && width >= 0;
    return {[=](float px, float py) {
                const float dx = px - cx, dy = py - cy, d2 = dx * dx + dy * dy;
                if (round && (d2 < band.in2 || d2 > band.out2)) return 0.0f;
                return EdgeCoverage(std::abs(std::hypot(dx, dy) - r) - width / 2, scale);
            },
            {cx - extent, cy - extent},
            {cx + extent, cy + extent}};
}

// Follows a ray towards larger x and flips at each edge it crosses; j trails i from the last
// point, which closes the outline. Testing both ends with the same > skips level edges, so the
// division never meets a zero b.y - a.y, and a corner the ray passes through is not counted twice
// for one crossing.
bool InsidePolygon(const std::vector<Vec2>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float length2 = ab.x * ab.x + ab.y * ab.y;
    float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0f, 1.0f) : 0;
    return std::hypot(ap.x - ab.x * t, ap.y - ab.y * t);
}

bool NearAnEdge(const std::vector<Vec2>& points, Vec2 p, float reach) {
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        if (SegmentDistance(p, points[j], points[i]) <= reach) return true;
    return false;
}

// Even-odd fill, 4 x 4 samples a pixel. A pixel whose samples all lie on one side of every
// edge (outside the bounds, or farther from each edge than the farthest sample) is one
// test instead of sixteen: the same result, at a fraction of the work.
Coverage Polygon(std::vector<Vec2> points, float scale) {
    const float step = 0.25f / scale;
    const float reach = 0.6f / scale;  // beyond the samples' 0.53 pixels from the centre
    Vec2 lo = points.front(), hi = points.front();
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {[points = std::move(points), step, reach](float px, float py) {
                if (!NearAnEdge(points, {px, py}, reach))
                    return InsidePolygon(points, px, py) ? 1.0f : 0.0f;
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits +=
                            InsidePolygon(points, px + step * (sx - 1.5f), py + step * (sy - 1.5f));
                return hits / 16.0f;
            },
            {lo.x - reach, lo.y - reach},
            {hi.x + reach, hi.y + reach}};
}

std::vector<float> ReadNumbers(const nlohmann::json& value, size_t count, LoadContext& ctx) {
    std::vector<float> numbers(count);
    ReadFloats(value, numbers.data(), count, ctx);
    return numbers;
}

float OptionalNumber(const nlohmann::json& shape, const char* key, float fallback,
                     LoadContext& ctx) {
    if (!shape.contains(key)) return fallback;
    ScopedPath at(ctx, key);
    float v = 0;
    FieldCodec<float>::Read(shape[key], v, ctx);
    return v;
}

// The keys are tried in a fixed order and the first one present decides the shape.
Coverage ReadGeometry(const nlohmann::json& shape, float scale, LoadContext& ctx) {
    if (shape.contains("rect")) {
        ScopedPath at(ctx, "rect");
        auto r = ReadNumbers(shape["rect"], 4, ctx);
        return RoundedRect(r[0], r[1], r[2], r[3], OptionalNumber(shape, "radius", 0, ctx), scale);
    }
    if (shape.contains("circle")) {
        ScopedPath at(ctx, "circle");
        auto c = ReadNumbers(shape["circle"], 3, ctx);
        return Circle(c[0], c[1], c[2], scale);
    }
    if (shape.contains("ring")) {
        ScopedPath at(ctx, "ring");
        auto c = ReadNumbers(shape["ring"], 3, ctx);
        return Ring(c[0], c[1], c[2], OptionalNumber(shape, "width", 1, ctx), scale);
    }
    if (shape.contains("polygon")) {
        ScopedPath at(ctx, "polygon");
        const nlohmann::json& list = shape["polygon"];
        if (!list.is_array() || list.size() < 3) ctx.Fail("a polygon needs at least 3 points");
        std::vector<Vec2> points(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            ScopedPath point(ctx, i);
            ReadFloats(list[i], &points[i].x, 2, ctx);
        }
        return Polygon(std::move(points), scale);
    }
    // No return follows, so this relies on Fail not coming back.
    ctx.Fail("a shape needs one of rect, circle, ring or polygon");
}

// A misspelt key would otherwise go unnoticed and leave the shape drawn with a default value.
void CheckKeys(const nlohmann::json& shape, LoadContext& ctx) {
    static const char* kKnown[] = {"rect", "circle", "ring", "polygon", "radius", "width", "fill"};
    for (const auto& [key, value] : shape.items()) {
        bool known = false;
        for (const char* k : kKnown)
            known = known || key == k;
        if (!known) {
            ScopedPath at(ctx, key);
            ctx.Fail("unknown key (known: rect, circle, ring, polygon, radius, width, fill)");
        }
    }
}

// The pixels [first, last) of a row of `count` whose centres can lie within lo..hi units.
std::pair<int, int> PixelSpan(float lo, float hi, float scale, int count) {
    const float end = static_cast<float>(count);
    // max/min with the bound first: a NaN bound gives the whole row, as painting all did.
    const float first = std::min(std::max(0.0f, std::floor(lo * scale - 0.5f)), end);
    const float last = std::max(std::min(end, std::ceil(hi * scale + 0.5f)), 0.0f);
    return {static_cast<int>(first), static_cast<int>(last)};
}

// Paints src over the pixel with straight alpha.
void Blend(uint8_t* pixel, Rgba src, float coverage) {
    float sa = src.a * coverage;
    // Also protects the division below: past this point sa, and with it oa, is above 0.
    if (sa <= 0) return;
    float da = pixel[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    const float s[3] = {src.r, src.g, src.b};
    for (int c = 0; c < 3; ++c) {
        float d = pixel[c] / 255.0f;
        // Colours are weighted by their alpha and divided by the combined one. Half-covered white
        // over an empty pixel therefore stays 255 with alpha 128 instead of darkening, while over
        // opaque black it gives 128 with alpha 255.
        float o = (s[c] * sa + d * da * (1 - sa)) / oa;
        pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
    }
    pixel[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// What Blend makes of a pixel the colour covers wholly at full alpha, whatever was there.
std::array<uint8_t, 4> Solid(Rgba src) {
    const auto byte = [](float c) {
        return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    return {byte(src.r), byte(src.g), byte(src.b), 255};
}

// No texel of columns [x0, x1) and rows [y0, y1) (top down) is transparent at all.
bool AllOpaque(int width, const std::vector<uint8_t>& rgba, int x0, int x1, int y0, int y1) {
    if (x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 255) return false;
    return true;
}

// Columns [x0, x1) and rows [y0, y1) (top down) of the middle between the borders, one texel
// wider on each side (what smoothing reaches), within the picture.
struct TexelBox {
    int x0, x1, y0, y1;
};

TexelBox MiddleTexels(int width, int height, Vec4 border) {
    // Pixels are top row first; the bottom border is at the picture's end.
    return {std::max(static_cast<int>(std::floor(border.x)) - 1, 0),
            std::min(static_cast<int>(std::ceil(width - border.z)) + 1, width),
            std::max(static_cast<int>(std::floor(border.w)) - 1, 0),
            std::min(static_cast<int>(std::ceil(height - border.y)) + 1, height)};
}

}  // namespace

Sprite::Sprite(int width, int height, std::vector<uint8_t> rgba, Vec4 border)
    : m_id(g_nextSpriteId++),
      m_width(width),
      m_height(height),
      m_pixels(std::move(rgba)),
      m_border(border) {
    m_pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    m_middle = UniformMiddle();
    if (border == Vec4{}) return;
    const TexelBox m = MiddleTexels(width, height, border);
    m_opaqueAcross = AllOpaque(width, m_pixels, 0, width, m.y0, m.y1);
    m_opaqueDown = AllOpaque(width, m_pixels, m.x0, m.x1, 0, height);
}

std::optional<Rgba> Sprite::UniformMiddle() const {
    if (m_border.x <= 0 && m_border.y <= 0 && m_border.z <= 0 && m_border.w <= 0) return {};
    const auto [x0, x1, y0, y1] = MiddleTexels(m_width, m_height, m_border);
    if (x1 <= x0 || y1 <= y0) return {};
    const uint8_t* first = &m_pixels[(static_cast<size_t>(y0) * m_width + x0) * 4];
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!std::equal(first, first + 4,
                            &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4]))
                return {};
    return PixelAt(x0, y0);
}

const Sprite& Sprite::White() {
    // Built on the first call and shared from then on, so the white picture keeps one id.
    static const Sprite white(1, 1, {255, 255, 255, 255});
    return white;
}

Rgba Sprite::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::unique_ptr<Sprite> Sprite::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    return LoadScaled(json, ctx, 1);
}

std::unique_ptr<Sprite> Sprite::LoadScaled(const nlohmann::json& json, LoadContext& ctx,
                                           float scale) {
    if (!(scale > 0)) ctx.Fail("the scale must be above 0");
    if (!json.is_object() || !json.contains("size") || !json.contains("shapes"))
        ctx.Fail("a sprite is {\"size\": [w, h], \"shapes\": [...]}");
    for (const auto& [key, value] : json.items())
        if (key != "size" && key != "shapes" && key != "border") {
            ScopedPath at(ctx, key);
            ctx.Fail("unknown key (known: size, border, shapes)");
        }
    Vec2 size;
    {
        ScopedPath at(ctx, "size");
        ReadFloats(json["size"], &size.x, 2, ctx);
        if (size.x < 1 || size.y < 1 || size.x > kMaxSize || size.y > kMaxSize ||
            size.x != std::floor(size.x) || size.y != std::floor(size.y))
            ctx.Fail("the size must be whole pixels within 1.." + std::to_string(kMaxSize));
    }
    Vec4 border;
    if (json.contains("border")) {
        ScopedPath at(ctx, "border");
        ReadFloats(json["border"], &border.x, 4, ctx);
    }
    int w = static_cast<int>(std::lround(size.x * scale)),
        h = static_cast<int>(std::lround(size.y * scale));
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize)
        ctx.Fail("scaled, the sprite would be " + std::to_string(w) + "x" + std::to_string(h) +
                 " pixels, outside 1.." + std::to_string(kMaxSize));
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    ScopedPath shapesAt(ctx, "shapes");
    if (!json["shapes"].is_array()) ctx.Fail("expected an array of shapes");
    for (size_t i = 0; i < json["shapes"].size(); ++i) {
        ScopedPath at(ctx, i);
        const nlohmann::json& shape = json["shapes"][i];
        if (!shape.is_object()) ctx.Fail("expected a shape object");
        CheckKeys(shape, ctx);
        Coverage coverage = ReadGeometry(shape, scale, ctx);
        Rgba fill{1, 1, 1, 1};
        if (shape.contains("fill")) {
            ScopedPath fillAt(ctx, "fill");
            FieldCodec<Rgba>::Read(shape["fill"], fill, ctx);
        }
        const auto [x0, x1] = PixelSpan(coverage.lo.x, coverage.hi.x, scale, w);
        const auto [y0, y1] = PixelSpan(coverage.lo.y, coverage.hi.y, scale, h);
        const std::array<uint8_t, 4> solid = Solid(fill);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* pixel = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                const float covered = coverage.at((x + 0.5f) / scale, (y + 0.5f) / scale);
                if (fill.a * covered == 1)
                    std::memcpy(pixel, solid.data(), solid.size());
                else
                    Blend(pixel, fill, covered);
            }
    }
    return std::make_unique<Sprite>(w, h, std::move(pixels), border * scale);
}

}  // namespace engine
