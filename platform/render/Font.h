#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

class LoadContext;

// A TrueType font (resource "Fonts/...": {"file": "/usr/share/fonts/.../DejaVuSans.ttf"}; a
// relative file is below the asset root). Glyphs are baked on first use as signed distance
// fields into one atlas, so text stays sharp at every size.
class Font {
public:
    static constexpr float kBakeSize = 32;  // pixel height glyphs are baked at
    static constexpr int kPadding = 4;      // distance field reach, pixels
    // What the distance field (0..1, 0.5 at the outline) changes by per baked pixel.
    static constexpr float kDistancePerPixel = 128.0f / kPadding / 255.0f;
    static constexpr int kMaxAtlasHeight = 4096;  // what every WebGL 2 device can hold

    struct Glyph {
        float advance = 0;  // at kBakeSize
        Vec2 offset;        // bitmap's top-left from the pen, y down, at kBakeSize
        Vec2 size;          // bitmap size in pixels
        Vec2 uvMin, uvMax;  // atlas coordinates, v down
    };

    explicit Font(std::vector<uint8_t> ttf);  // throws std::runtime_error on a bad font
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    static std::unique_ptr<Font> LoadAsset(const nlohmann::json& json, LoadContext& ctx);
    static std::unique_ptr<Font> FromFile(const std::string& path);

    // Scaled to a pixel size.
    float Ascent(float size) const { return m_ascent * size / kBakeSize; }
    float Descent(float size) const { return m_descent * size / kBakeSize; }  // negative
    float LineHeight(float size) const { return m_lineHeight * size / kBakeSize; }
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // Bakes the glyph on first use; a code point the font lacks gives its missing glyph.
    const Glyph& GetGlyph(uint32_t codepoint) const;

    // One channel, distance 0.5 at the outline; grows as glyphs are added.
    int AtlasWidth() const { return m_atlasWidth; }
    int AtlasHeight() const { return m_atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return m_atlas; }
    uint64_t Id() const { return m_id; }
    uint64_t AtlasVersion() const { return m_atlasVersion; }

private:
    struct Impl;
    bool Place(Glyph& glyph, const uint8_t* bitmap, int w, int h) const;

    uint64_t m_id;
    std::unique_ptr<Impl> m_impl;
    float m_ascent = 0, m_descent = 0, m_lineHeight = 0;
    mutable std::map<int, Glyph> m_glyphs;  // by glyph index
    mutable std::vector<uint8_t> m_atlas;
    mutable int m_atlasWidth = 512, m_atlasHeight = 256;
    mutable int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    mutable uint64_t m_atlasVersion = 1;
};

// The next code point of UTF-8 text from `at`, advancing it; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& at);

}  // namespace engine
