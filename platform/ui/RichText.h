#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"

namespace engine {

// A stretch of rich text in one style.
struct TextRun {
    std::string text;
    Rgba color;
    float size = 0;
    bool bold = false;
};
bool operator==(const TextRun& a, const TextRun& b);

// A label with markup: <color=#rrggbb> or <color=#rrggbbaa> ... </color>, <b> ... </b>,
// <size=N> ... </size>, nested. A tag that is not one of these, or a closing tag without
// its opening, shows as written; tags left open run to the end.
class RichText : public Text {
public:
    static void Describe(TypeInfo& t);

    // The label split into styled runs, starting from the label's colour, size and weight.
    std::vector<TextRun> Runs() const;
    // The text without its markup.
    std::string PlainText() const;

    static std::vector<TextRun> Parse(std::string_view markup, const TextRun& baseStyle);
};

}  // namespace engine
