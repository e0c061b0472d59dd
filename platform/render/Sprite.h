#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

class LoadContext;

// A picture for the user interface, rasterised once at load from a small vector format
// (resource "Sprites/..."), y down from the top-left corner like SVG:
//   {"size": [w, h], "border": [left, bottom, right, top],
//    "shapes": [{"rect": [x, y, w, h], "radius": r, "fill": "#rrggbb"},
//               {"circle": [cx, cy, r], "fill": ...},
//               {"ring": [cx, cy, r], "width": w, "fill": ...},
//               {"polygon": [[x, y], ...], "fill": ...}]}
// Shapes paint over each other in order, anti-aliased. "border" (pixels, optional) keeps the
// edges unstretched when the sprite is drawn sliced.
class Sprite {
public:
    static constexpr int kMaxSize = 2048;

    Sprite(int width, int height, std::vector<uint8_t> rgba, Vec4 border = {});
    static std::unique_ptr<Sprite> LoadAsset(const nlohmann::json& json, LoadContext& ctx);
    // The same picture drawn `scale` times its authored size (application icons, say).
    static std::unique_ptr<Sprite> LoadScaled(const nlohmann::json& json, LoadContext& ctx,
                                              float scale);

    uint64_t Id() const { return m_id; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // RGBA, 8 bits a channel, straight alpha, top row first.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    Rgba PixelAt(int x, int y) const;
    Vec4 Border() const { return m_border; }  // left, bottom, right, top
    // The colour of every pixel of the middle between the borders (and the pixel around it
    // that smoothing reaches), when they are all one; a sliced sprite's middle is then drawn
    // as a plain rectangle, without a texture. Nothing without borders.
    std::optional<Rgba> MiddleColor() const { return m_middle; }
    // Whether a sliced sprite hides what lies below it across its whole width at the height
    // of its middle (and the texel rows around it that filtering reaches), and down its whole
    // height at the width of its middle: a rounded panel does both.
    bool OpaqueAcross() const { return m_opaqueAcross; }
    bool OpaqueDown() const { return m_opaqueDown; }
    // A 1 x 1 white picture, for shapes drawn without a sprite.
    static const Sprite& White();

private:
    std::optional<Rgba> UniformMiddle() const;

    uint64_t m_id;
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    Vec4 m_border;
    std::optional<Rgba> m_middle;
    bool m_opaqueAcross = false;
    bool m_opaqueDown = false;
};

}  // namespace engine
