/*
 * Turns styled text into placed glyph quads and finds the size at which a label fits its box.
 * LineBuilder reads runs one codepoint at a time and breaks them into lines around a baseline at y
 * 0; LayoutText then moves each line into the box, while MeasureText only adds up line sizes.
 * LabelRuns measures through Fits, at several scales if the label may shrink. The pen, the
 * previous codepoint and the last space carry over between runs, so a word made of several runs
 * still wraps as one.
 */
#include "platform/render/TextLayout.h"

#include <optional>

#include "platform/render/Font.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

const Font* FontOf(const TextRun& run, const FontFaces& faces) {
    return run.bold && faces.bold ? faces.bold : faces.regular;
}

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    float ascent = 0, descent = 0, height = 0;
};

// Breaks runs into lines of glyphs placed from x 0 on a baseline at y 0.
class LineBuilder {
public:
    LineBuilder(const FontFaces& faces, float maxWidth) : m_faces(faces), m_maxWidth(maxWidth) {
        // One line exists from the start, so m_lines.back() is valid at once and empty text yields
        // a single line of height 0.
        m_lines.emplace_back();
    }

    void Add(const TextRun& run) {
        const Font* font = FontOf(run, m_faces);
        // Without a face the whole run is skipped, its line breaks included.
        if (!font) return;
        for (size_t at = 0; at < run.text.size();) {
            // NextCodepoint moves at forward; nothing else advances the loop.
            uint32_t cp = NextCodepoint(run.text, at);
            if (cp == '\n') {
                NewLine();
                continue;
            }
            AddGlyph(*font, cp, run);
        }
    }

    std::vector<Line>& Lines() {
        for (Line& line : m_lines)
            Finish(line);
        return m_lines;
    }

private:
    void AddGlyph(const Font& font, uint32_t cp, const TextRun& style) {
        Line& line = m_lines.back();
        float scale = style.size / Font::kBakeSize;
        const Font::Glyph& g = font.GetGlyph(cp);
        // Kerning applies only between neighbours of the same font, so it is skipped where a run
        // switches face.
        if (m_previous && m_previousFont == &font) m_x += font.Kerning(m_previous, cp, style.size);
        // Glyph offsets count downwards from the baseline and the quad is y up, hence the signs.
        // At scale 0.5, an offset.y of -20 with a size.y of 24 spans from -2 to 10.
        PlacedGlyph placed{&font,
                           {m_x + g.offset.x * scale, -(g.offset.y + g.size.y) * scale},
                           {m_x + (g.offset.x + g.size.x) * scale, -g.offset.y * scale},
                           g.uvMin,
                           g.uvMax,
                           style.color,
                           style.size};
        if (cp == ' ') m_lastSpace = line.glyphs.size();
        line.glyphs.push_back(placed);
        // The largest run on a line sets its metrics. Descent is taken with min because it lies
        // below the baseline as a negative number.
        line.ascent = std::max(line.ascent, font.Ascent(style.size));
        line.descent = std::min(line.descent, font.Descent(style.size));
        line.height = std::max(line.height, font.LineHeight(style.size));
        m_x += g.advance * scale;
        m_previous = cp;
        m_previousFont = &font;
        // Spaces never trigger a wrap, so they may hang past the edge. A word with no space before
        // it on its line is not broken and runs over the width.
        if (cp != ' ' && m_maxWidth > 0 && m_x > m_maxWidth && m_lastSpace) WrapAtSpace();
    }

    // Moves the glyphs after the last space to a new line.
    void WrapAtSpace() {
        Line& line = m_lines.back();
        std::vector<PlacedGlyph> moved(line.glyphs.begin() + static_cast<long>(*m_lastSpace) + 1,
                                       line.glyphs.end());
        // Cuts the space itself as well as the word after it, so the space ends up on neither
        // line.
        line.glyphs.resize(*m_lastSpace);
        Line next;
        next.ascent = line.ascent;
        next.descent = line.descent;
        next.height = line.height;
        float shift = moved.empty() ? 0 : moved.front().min.x;
        float start = moved.empty() ? 0 : moved.front().min.x;
        for (PlacedGlyph& g : moved) {
            g.min.x -= shift;
            g.max.x -= shift;
        }
        // The pen moves back by as much as the glyphs did: with a limit of 100, a word whose quad
        // starts at 62 and a pen at 105 continue from 0 and 43.
        m_x -= start;
        next.glyphs = std::move(moved);
        m_lines.push_back(std::move(next));
        // The index referred to the line just closed. m_previous stays, since the next letter
        // still follows the same glyph.
        m_lastSpace.reset();
    }

    void NewLine() {
        Line& line = m_lines.back();
        Line next;
        // Taking over the metrics gives a line without glyphs, as between two breaks, the height
        // of the line before it.
        next.height = line.height;
        next.ascent = line.ascent;
        next.descent = line.descent;
        m_lines.push_back(std::move(next));
        m_x = 0;
        m_previous = 0;
        m_lastSpace.reset();
    }

    // Uses the right edge of the quads, not the pen, so the advance beyond the last glyph does not
    // push aligned text off its place. Starting from 0 lets Lines be called again.
    static void Finish(Line& line) {
        line.width = 0;
        for (const PlacedGlyph& g : line.glyphs)
            line.width = std::max(line.width, g.max.x);
    }

    FontFaces m_faces;
    float m_maxWidth;
    std::vector<Line> m_lines;
    float m_x = 0;
    uint32_t m_previous = 0;
    const Font* m_previousFont = nullptr;
    std::optional<size_t> m_lastSpace;
};

// room is negative when the text is wider than its box; centred text then spills evenly over both
// sides.
float AlignOffset(TextAlign align, float room) {
    return align == TextAlign::Start ? 0 : align == TextAlign::Center ? room / 2 : room;
}

std::vector<Line> BuildLines(const std::vector<TextRun>& runs, const FontFaces& faces,
                             float maxWidth) {
    LineBuilder builder(faces, maxWidth);
    for (const TextRun& run : runs)
        builder.Add(run);
    return std::move(builder.Lines());
}

}  // namespace

Vec2 MeasureText(const std::vector<TextRun>& runs, const FontFaces& faces, float maxWidth) {
    Vec2 size;
    for (const Line& line : BuildLines(runs, faces, maxWidth)) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

namespace {

std::vector<TextRun> Scaled(std::vector<TextRun> runs, float scale) {
    for (TextRun& run : runs)
        run.size *= scale;
    return runs;
}

bool Fits(const std::vector<TextRun>& runs, const FontFaces& faces, Vec2 box) {
    constexpr float kSlack = 0.01f;  // rounding, in box units
    // Lines wrap at the box width before they are measured, so a smaller size can gain height by
    // needing fewer lines.
    const Vec2 size = MeasureText(runs, faces, box.x);
    return size.x <= box.x + kSlack && size.y <= box.y + kSlack;
}

}  // namespace

std::vector<TextRun> LabelRuns(const Text& label, const FontFaces& faces, Vec2 box) {
    std::vector<TextRun> runs;
    if (const auto* rich = dynamic_cast<const RichText*>(&label))
        runs = rich->Runs();
    else
        runs.push_back({label.text, label.color, label.fontSize, label.bold});
    // Together these tests also ensure that fontSize is above 0 for the division below.
    const bool shrinks = label.minFontSize > 0 && label.minFontSize < label.fontSize;
    if (!shrinks || Fits(runs, faces, box)) return runs;
    // The largest scale that fits, to a thousandth of the range; the smallest if none does.
    float lo = label.minFontSize / label.fontSize, hi = 1;
    if (!Fits(Scaled(runs, lo), faces, box)) return Scaled(runs, lo);
    // lo is a scale that fits and hi one that does not, so returning lo gives a size that has
    // passed Fits. With sizes 20 to 40 the search starts between 0.5 and 1, tries 0.75 first, and
    // ends with a gap of 0.5 / 1024.
    for (int step = 0; step < 10; ++step) {
        const float mid = (lo + hi) / 2;
        (Fits(Scaled(runs, mid), faces, box) ? lo : hi) = mid;
    }
    return Scaled(runs, lo);
}

std::vector<PlacedGlyph> LayoutText(const std::vector<TextRun>& runs, const FontFaces& faces,
                                    const TextBox& box) {
    std::vector<Line> lines = BuildLines(runs, faces, box.wrap ? box.rect.width : 0);
    float total = 0;
    for (const Line& line : lines)
        total += line.height * box.lineSpacing;
    // Vertical: End is the top, so the room above the text is measured from the top down.
    float room = box.rect.height - total;
    // Text taller than the box has a negative room: aligned to the top it spills out below,
    // aligned to the bottom it spills out above.
    float fromTop = box.vertical == TextAlign::End      ? 0
                    : box.vertical == TextAlign::Center ? room / 2
                                                        : room;
    float top = box.rect.y + box.rect.height - fromTop;
    std::vector<PlacedGlyph> placed;
    for (const Line& line : lines) {
        // Splits the line's spare height evenly above and below the glyphs. A height of 24 with
        // ascent 16 and descent -4 leaves 4, so the baseline sits 16 + 2 = 18 below top.
        float baseline = top - line.ascent - (line.height - (line.ascent - line.descent)) / 2;
        float left = box.rect.x + AlignOffset(box.horizontal, box.rect.width - line.width);
        for (PlacedGlyph g : line.glyphs) {
            g.min = g.min + Vec2{left, baseline};
            g.max = g.max + Vec2{left, baseline};
            // Glyphs without width have nothing to draw. They are dropped only here, after their
            // advance has shaped the line.
            if (g.max.x > g.min.x) placed.push_back(g);
        }
        top -= line.height * box.lineSpacing;
    }
    return placed;
}

}  // namespace engine
