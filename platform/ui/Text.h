#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAlignment : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A label drawn in its rectangle. Labels do not catch the pointer unless authored with
// "raycastTarget": true, so a label on a button leaves the press to the button.
class Text : public Graphic {
public:
    static void Describe(TypeInfo& t);
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 32.0f;  // canvas units
    // Above 0, a text that does not fit the rectangle at fontSize (wrapped at its width) is
    // drawn smaller, as large as fits but not below this size: names and amounts of any
    // length stay inside their boxes.
    float minFontSize = 0.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
