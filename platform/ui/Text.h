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
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
