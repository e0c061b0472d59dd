/*
 * Turns label markup into styled runs in one left-to-right pass. The parser tries each '<...>' as
 * a tag: an accepted one only changes the open-style state, a refused one falls back to plain
 * characters. The style is worked out for each character from the base and the open tags, and a
 * new run starts only where it changes. PlainText goes through the same parse, so both agree on
 * what counts as markup.
 */
#include "platform/ui/RichText.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/assets/TypeInfo.h"

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Rgba> ParseColor(std::string_view s) {
    // Only lengths 7 and 9 pass, so the loop below reads whole digit pairs. "#ff8000" gives 1,
    // 128/255 and 0, and alpha keeps its initial 1.
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        auto hi = HexDigit(s[1 + i * 2]);
        auto lo = HexDigit(s[2 + i * 2]);
        if (!hi || !lo) return std::nullopt;
        channels[i] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> ParseSize(std::string_view s) {
    // strtof on a copy: the browser's C++ library has no from_chars for floats.
    const std::string copy(s);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // The end check refuses trailing characters: in "12px" strtof stops at the p. isfinite drops
    // overflow and NaN, which value <= 0 alone would let through.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.size == b.size && a.bold == b.bold;
}

class Parser {
public:
    explicit Parser(const TextRun& base) : m_base(base) {}

    std::vector<TextRun> Run(std::string_view markup) {
        size_t i = 0;
        while (i < markup.size()) {
            const size_t close = markup[i] == '<' ? markup.find('>', i) : std::string_view::npos;
            if (close != std::string_view::npos && Apply(markup.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
            // A refused '<' uses up one character only, so a tag can start inside refused text:
            // "<<b>x" yields "<" in the base style and "x" in bold.
            Append(markup[i]);
            ++i;
        }
        // The runs are moved out, so a parser serves one call.
        return std::move(m_runs);
    }

private:
    TextRun Current() const {
        TextRun style = m_base;
        if (!m_colors.empty()) style.color = m_colors.back();
        if (!m_sizes.empty()) style.size = m_sizes.back();
        style.bold = m_base.bold || m_boldDepth > 0;
        return style;
    }

    void Append(char c) {
        TextRun style = Current();
        if (m_runs.empty() || !SameStyle(m_runs.back(), style)) {
            // The style is a copy of the base, whose own text must not leak into the run.
            style.text.clear();
            m_runs.push_back(std::move(style));
        }
        m_runs.back().text.push_back(c);
    }

    // Applies a known tag; false leaves it to be shown as text.
    bool Apply(std::string_view tag) {
        if (tag == "b") {
            ++m_boldDepth;
            return true;
        }
        if (tag == "/b") {
            if (m_boldDepth == 0) return false;
            --m_boldDepth;
            return true;
        }
        if (tag == "/color") return Pop(m_colors);
        if (tag == "/size") return Pop(m_sizes);
        if (tag.starts_with("color=")) {
            auto color = ParseColor(tag.substr(6));
            if (color) m_colors.push_back(*color);
            return color.has_value();
        }
        if (tag.starts_with("size=")) {
            auto size = ParseSize(tag.substr(5));
            if (size) m_sizes.push_back(*size);
            return size.has_value();
        }
        return false;
    }

    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    TextRun m_base;
    std::vector<TextRun> m_runs;
    // Open tags, innermost last. Each kind has its own state, so different kinds may close in any
    // order.
    std::vector<Rgba> m_colors;
    std::vector<float> m_sizes;
    int m_boldDepth = 0;
};

}  // namespace

bool operator==(const TextRun& a, const TextRun& b) {
    return a.text == b.text && SameStyle(a, b);
}

void RichText::Describe(TypeInfo& t) {
    t.Base<Text>();
}

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextRun& baseStyle) {
    return Parser(baseStyle).Run(markup);
}

std::vector<TextRun> RichText::Runs() const {
    return Parse(text, {"", color, fontSize, bold});
}

std::string RichText::PlainText() const {
    std::string plain;
    for (const TextRun& run : Runs())
        plain += run.text;
    return plain;
}

}  // namespace engine
