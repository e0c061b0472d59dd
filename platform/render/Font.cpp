/*
 * Loads a TrueType font, renders its glyphs on demand as distance fields into one growing atlas,
 * and decodes the UTF-8 text that names them. GetGlyph measures a glyph on first use, has Place
 * copy its bitmap into the atlas and keeps the result. Metrics are stored in pixels at kBakeSize.
 * Each placed glyph raises the atlas version, by which users of the atlas can tell that it
 * changed.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/assets/LoadContext.h"

namespace engine {
namespace {

// Atomic, so fonts created on different threads still get distinct ids.
std::atomic<uint64_t> g_nextFontId{1};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::optional<std::string> bytes = Assets::ReadWhole(path);
    if (!bytes) throw std::runtime_error("cannot read font file " + path);
    return {bytes->begin(), bytes->end()};
}

}  // namespace

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must stay unchanged
    // for as long as `info` is used.
    std::vector<uint8_t> ttf;
    stbtt_fontinfo info{};
    float scale = 0;  // font units to kBakeSize pixels
};

Font::Font(std::vector<uint8_t> ttf) : m_id(g_nextFontId++), m_impl(std::make_unique<Impl>()) {
    m_impl->ttf = std::move(ttf);
    const unsigned char* data = m_impl->ttf.data();
    // The size test comes first because the calls after it already read the file's header.
    if (m_impl->ttf.size() < 12 || stbtt_GetFontOffsetForIndex(data, 0) < 0 ||
        !stbtt_InitFont(&m_impl->info, data, stbtt_GetFontOffsetForIndex(data, 0)))
        throw std::runtime_error("not a TrueType font");
    m_impl->scale = stbtt_ScaleForPixelHeight(&m_impl->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &ascent, &descent, &gap);
    m_ascent = ascent * m_impl->scale;
    m_descent = descent * m_impl->scale;
    // Descent is negative below the baseline, so subtracting it adds: 1600, -400 and a gap of 0
    // make 2000 font units.
    m_lineHeight = (ascent - descent + gap) * m_impl->scale;
    m_atlas.assign(static_cast<size_t>(m_atlasWidth) * m_atlasHeight, 0);
}

Font::~Font() = default;

std::unique_ptr<Font> Font::FromFile(const std::string& path) {
    return std::make_unique<Font>(ReadFile(path));
}

std::unique_ptr<Font> Font::LoadAsset(const nlohmann::json& json, LoadContext& ctx) {
    if (!json.is_object() || json.size() != 1 || !json.contains("file") ||
        !json["file"].is_string())
        ctx.Fail("a font is {\"file\": \"path of a .ttf\"}");
    std::filesystem::path file = json["file"].get<std::string>();
    if (file.is_relative()) file = ctx.GetAssets().Root() / file;
    try {
        return FromFile(file.string());
    } catch (const std::runtime_error& e) {
        ScopedPath at(ctx, "file");
        ctx.Fail(e.what());
    }
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    int units = stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left),
                                              static_cast<int>(right));
    // `scale` leads to pixels at kBakeSize; the last factor takes them to the requested size.
    return units * m_impl->scale * size / kBakeSize;
}

// Glyphs are kept by their index in the font, so every code point the font lacks shares
// its one missing glyph.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
    int index = stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint));
    if (auto it = m_glyphs.find(index); it != m_glyphs.end()) return it->second;
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&m_impl->info, index, &advance, &bearing);
    glyph.advance = advance * m_impl->scale;
    int w = 0, h = 0, x0 = 0, y0 = 0;
    // 128 is the value on the outline itself, with higher values inside. The padding leaves room
    // for the falloff outside it.
    unsigned char* sdf = stbtt_GetGlyphSDF(&m_impl->info, m_impl->scale, index, kPadding, 128,
                                           kDistancePerPixel * 255, &w, &h, &x0, &y0);
    // A glyph without an outline, such as a space, yields null and keeps only its advance.
    if (sdf) {
        glyph.offset = {static_cast<float>(x0), static_cast<float>(y0)};
        glyph.size = {static_cast<float>(w), static_cast<float>(h)};
        if (!Place(glyph, sdf, w, h)) glyph.size = {};  // a full atlas: the glyph stays blank
        stbtt_FreeSDF(sdf, nullptr);
    }
    // Blank glyphs are kept too, so one that found no room is not rendered again on each request.
    return m_glyphs.emplace(index, glyph).first->second;
}

// Shelf packing; the atlas doubles in height when a glyph no longer fits, up to its limit.
bool Font::Place(Glyph& glyph, const uint8_t* bitmap, int w, int h) const {
    if (w + 1 > m_atlasWidth) return false;
    // Starts a new shelf below the tallest glyph of this one. In an atlas 512 wide, a 30 pixel
    // glyph at x 490 would need 521 and so moves down.
    if (m_shelfX + w + 1 > m_atlasWidth) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + 1;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h + 1 > kMaxAtlasHeight) return false;
    while (m_shelfY + h + 1 > m_atlasHeight) {
        m_atlasHeight *= 2;
        // The width never changes, so growing only appends empty rows and the glyphs already
        // placed stay where they are.
        m_atlas.resize(static_cast<size_t>(m_atlasWidth) * m_atlasHeight, 0);
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_atlas[static_cast<size_t>(m_shelfY + row) * m_atlasWidth + m_shelfX],
                    bitmap + static_cast<size_t>(row) * w, static_cast<size_t>(w));
    // Kept in atlas pixels, not fractions, so these values stay valid when the height doubles.
    glyph.uvMin = {static_cast<float>(m_shelfX), static_cast<float>(m_shelfY)};
    glyph.uvMax = {static_cast<float>(m_shelfX + w), static_cast<float>(m_shelfY + h)};
    m_shelfX += w + 1;
    m_shelfHeight = std::max(m_shelfHeight, h);
    ++m_atlasVersion;
    return true;
}

uint32_t NextCodepoint(std::string_view text, size_t& at) {
    constexpr uint32_t kReplacement = 0xFFFD;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // `at` must be inside the text on entry. It moves on by at least one byte, so a loop over
    // malformed text still ends.
    uint8_t lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would exceed 10FFFF, so none of
    // them count as lead bytes.
    if (lead >= 0xC2 && lead < 0xE0)
        extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        extra = 2;
    else if (lead >= 0xF0 && lead < 0xF5)
        extra = 3;
    else
        return kReplacement;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For E2 82 AC the value goes 0x2,
    // 0x82, 0x20AC.
    uint32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes with it: C3 41 gives the
        // replacement and then 'A'.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as E0 80 80 for 0, as well as surrogates and values past the
    // Unicode range.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace engine
