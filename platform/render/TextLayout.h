#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace engine {

class Font;

enum class TextAlign { Start, Center, End };  // left/bottom, centre, right/top

struct TextBox {
    Rect rect;  // screen pixels, y up
    TextAlign horizontal = TextAlign::Start;
    TextAlign vertical = TextAlign::End;  // top
    bool wrap = true;
    float lineSpacing = 1;
};

// A glyph quad on the screen, with its atlas rectangle (in atlas pixels, v down).
struct PlacedGlyph {
    const Font* font;
    Vec2 min, max;
    Vec2 uvMin, uvMax;
    Rgba color;
    float size;
};

// The faces a label draws with; bold runs fall back to the regular face.
struct FontFaces {
    const Font* regular = nullptr;
    const Font* bold = nullptr;
};

// Lays styled runs (sizes in pixels) out in the box: words wrap at its width when wrap is
// on, '\n' breaks lines.
std::vector<PlacedGlyph> LayoutText(const std::vector<TextRun>& runs, const FontFaces& faces,
                                    const TextBox& box);
// Width and height the runs take, wrapped at maxWidth (no wrap when maxWidth <= 0).
Vec2 MeasureText(const std::vector<TextRun>& runs, const FontFaces& faces, float maxWidth);
// A label's styled runs as drawn in a box of `box` units (its rectangle in its own units):
// with a minimum font size, shrunk as a whole until they fit the box, down to that size.
std::vector<TextRun> LabelRuns(const Text& label, const FontFaces& faces, Vec2 box);

}  // namespace engine
